/*
 * Finds and answers the standard dialogs of the program's process: each is a top-level window of
 * class "#32770", told apart by a predicate. A message box is one that has a child with the id
 * kMessageText, and an open-file dialog one with a file-name combo or edit box. Waiting polls
 * until kPatienceMs runs out and returns null then, so each public caller turns null into a
 * Require failure. Buttons are pressed by posting the dialog the WM_COMMAND a click would send,
 * followed by a wait until the window is destroyed.
 */
#include "tests/e2e/dialogs.h"

#include "platform/gbk.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"
#include "tests/support/window_driver.h"

#include <dlgs.h>

#include <functional>

namespace zc::e2e {
namespace {

constexpr int kMessageText = 0xFFFF;
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

bool IsMessageBox(HWND dialog) {
    return GetDlgItem(dialog, kMessageText) != nullptr;
}

HWND FindDialog(DWORD processId, const std::function<bool(HWND)>& matches) {
    return testing::FindTopWindow(processId, L"#32770", matches);
}

HWND WaitForDialog(DWORD processId, const std::function<bool(HWND)>& matches) {
    HWND found = nullptr;
    testing::WaitUntil([&] { return (found = FindDialog(processId, matches)) != nullptr; }, kPatienceMs);
    return found;
}

// Prefers the combo-box form of the file-name box and falls back to the plain edit box.
HWND FileNameBox(HWND dialog) {
    HWND combo = GetDlgItem(dialog, kFileNameCombo);
    return combo != nullptr ? combo : GetDlgItem(dialog, kFileNameEdit);
}

void PressAndWaitGone(HWND dialog, int button, const std::string& what) {
    // Posted as the BN_CLICKED command of that button id, with no control handle; the wait then
    // proves the dialog really closed.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    Require(testing::WaitUntil([&] { return !IsWindow(dialog); }, kPatienceMs), what + " stayed open");
}

} // namespace

bool IsMessageBoxShown(DWORD processId) {
    return FindDialog(processId, IsMessageBox) != nullptr;
}

MessageBoxSeen AnswerMessageBox(DWORD processId, int button) {
    HWND box = WaitForDialog(processId, IsMessageBox);
    Require(box != nullptr, "no message box appeared");
    // The caption comes from the box's own window text and the message from its text control; both
    // are read before the button destroys the box.
    MessageBoxSeen seen{testing::TextOf(box), testing::TextOf(GetDlgItem(box, kMessageText))};
    Screenshot(box, "message");
    PressAndWaitGone(box, button, "the message box \"" + seen.text + "\"");
    return seen;
}

void ExpectMessageBox(DWORD processId, const std::string& caption, const std::string& text) {
    // Presses the default button, OK, and checks the text before the caption.
    const MessageBoxSeen seen = AnswerMessageBox(processId);
    RequireText(seen.text, text, "the message");
    RequireText(seen.caption, caption, "the caption of the message \"" + text + "\"");
}

HWND WaitForFileDialog(DWORD processId) {
    HWND dialog = WaitForDialog(processId, [](HWND window) { return FileNameBox(window) != nullptr; });
    Require(dialog != nullptr, "no open-file dialog appeared");
    return dialog;
}

void ChooseFile(HWND dialog, const std::string& path) {
    SetText(FileNameBox(dialog), path);
    Screenshot(dialog, "file-dialog");
    PressAndWaitGone(dialog, IDOK, "the open-file dialog");
}

std::vector<std::string> FileTypes(HWND dialog) {
    // Reads each entry of the cmb1 combo box in the order of its indexes.
    HWND types = GetDlgItem(dialog, cmb1);
    std::vector<std::string> texts;
    const auto count = SendMessageW(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // One extra character makes room for the terminator that CB_GETLBTEXT writes; c_str then
        // drops it.
        std::wstring text(
            static_cast<size_t>(SendMessageW(types, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
        SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        texts.push_back(ToGbk(text.c_str()));
    }
    return texts;
}

void CancelFileDialog(HWND dialog) {
    PressAndWaitGone(dialog, IDCANCEL, "the open-file dialog");
}

} // namespace zc::e2e
