/*
 * Runs the modal keep-list window. It shows the entries read from the keep-list file, adds the
 * text of the entry box and removes the selected entry. Each change goes through AddToKeepList or
 * RemoveFromKeepList and is followed by a fresh read of the whole file into the list box. The
 * CleanerCore reaches the procedure as the frame's attached state, so commands are acted on only
 * once AttachedState yields it.
 */
#include "cleaner/shell/keep_list_window.h"

#include "cleaner/shell/modal_frame.h"
#include "cleaner/store/keep_list_file.h"
#include "platform/dpi.h"
#include "platform/ui_font.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <string>
#include <vector>

namespace zc {
namespace {

constexpr const char* kCaption = "保留列表";
constexpr const char* kHint = "文件夹、文件、D:\\Work\\*.log;*.tmp 或注册表项；可用环境变量与 %%USER%%";

// Reuses the UTF-16 buffer as wchar_t, which is 16 bits on Windows; the pointer lasts only as long
// as text does.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string WideTextOf(HWND control) {
    // One more character than the length leaves room for the terminator GetWindowTextW writes; the
    // resize then drops everything past the characters it copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return std::u16string(text.begin(), text.end());
}

void FillList(HWND window, const CleanerCore& core) {
    HWND list = GetDlgItem(window, kKeepListBox);
    // The list is emptied and read again from the file on every call, so it shows what was stored
    // rather than what was typed.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    bool readFailed = false;
    for (const std::u16string& entry : ReadKeepListFile(core, readFailed)) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry)));
    }
    if (readFailed) {
        ShowMessageBox(window, "无法读取保留列表！", kCaption, MB_OK | MB_ICONERROR);
    }
}

void AddEntry(HWND window, const CleanerCore& core) {
    HWND box = GetDlgItem(window, kKeepEntryBox);
    KeepProblem problem = KeepProblem::None;
    // Only Done clears the box and rereads the list; on any other outcome the typed text stays for
    // the user to change, and focus returns to the box in every case.
    switch (AddToKeepList(core, WideTextOf(box), problem)) {
    case KeepChange::Done:
        SetWindowTextW(box, L"");
        FillList(window, core);
        break;
    case KeepChange::Refused:
        ShowMessageBox(window, "未加入保留列表：" + KeepProblemText(problem), kCaption,
                       MB_OK | MB_ICONWARNING);
        break;
    case KeepChange::Present:
        ShowMessageBox(window, "保留列表中已有这一项。", kCaption, MB_OK | MB_ICONINFORMATION);
        break;
    case KeepChange::WriteFailed:
        ShowMessageBox(window, "无法保存保留列表！", kCaption, MB_OK | MB_ICONERROR);
        break;
    }
    SetFocus(box);
}

void RemoveSelected(HWND window, const CleanerCore& core) {
    HWND list = GetDlgItem(window, kKeepListBox);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) {
        return;
    }
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, selected, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text.data()))));
    if (RemoveFromKeepList(core, std::u16string(text.begin(), text.end())) == KeepChange::WriteFailed) {
        ShowMessageBox(window, "无法保存保留列表！", kCaption, MB_OK | MB_ICONERROR);
    }
    FillList(window, core);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    // The same index stays selected, or the new last row when the removed one was last: with three
    // rows, removing row 2 leaves a count of 2 and selects row 1; removing the only row gives
    // index -1, which leaves nothing selected.
    SendMessageW(list, LB_SETCURSEL, selected < count ? selected : count - 1, 0);
}

// The hint takes the height its text needs, broken into lines at its width.
void FitLayout(HWND window) {
    HWND hint = GetDlgItem(window, kKeepHint);
    const RECT place = DesignPlace(hint);
    const int dpi = WindowDpi(window);
    const int width = place.right - place.left;
    const SIZE needed = TextExtent(hint, kHint, ScaleToDpi(width, dpi));
    // Converts the needed pixel height back to 96-DPI design units, rounded up, plus one: at 144
    // DPI a height of 40 gives (3840 + 143) / 144 = 27, then 28.
    PlaceChild(hint, place.left, place.top, width, (needed.cy * 96 + dpi - 1) / dpi + 1);
    FitClientAreaToChildren(window, 8);
}

LRESULT CALLBACK KeepListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* core = AttachedState<const CleanerCore>(window, message, lParam);
    if (message == WM_COMMAND && core != nullptr) {
        // Enter (IDOK) presses "添加".
        if (LOWORD(wParam) == kKeepAddButton || LOWORD(wParam) == IDOK) {
            AddEntry(window, *core);
            return 0;
        }
        if (LOWORD(wParam) == kKeepRemoveButton) {
            RemoveSelected(window, *core);
            return 0;
        }
    }
    LRESULT result = 0;
    return AnswerModalFrameMessage(window, message, wParam, lParam, FitLayout, result)
               ? result
               : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void ShowKeepListWindow(HWND owner, const CleanerCore& core) {
    // The core goes in as the frame's attached state; the procedure only reads it back as const.
    // When no frame comes back, no controls are built.
    HWND window = OpenModalFrame(owner, kKeepListWindowClass, KeepListProcedure,
                                 const_cast<CleanerCore*>(&core), kCaption, 60, 60, 480, 320);
    if (window == nullptr) {
        return;
    }
    CreateChild(window, L"LISTBOX", "",
                WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 8,
                448, 200, kKeepListBox, WS_EX_CLIENTEDGE);
    HWND box = CreateChild(window, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 8, 218, 296, 24,
                           kKeepEntryBox, WS_EX_CLIENTEDGE);
    CreateChild(window, L"BUTTON", "添加", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 308, 214, 72, 32,
                kKeepAddButton);
    CreateChild(window, L"BUTTON", "删除", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 384, 214, 72, 32,
                kKeepRemoveButton);
    CreateChild(window, L"STATIC", kHint, WS_VISIBLE, 8, 250, 448, 20, kKeepHint);
    ApplyChineseFont(window);
    // A horizontal extent of 1200 design units, scaled to the window's DPI, lets long paths scroll
    // sideways in the list.
    SendMessageW(GetDlgItem(window, kKeepListBox), LB_SETHORIZONTALEXTENT,
                 ScaleToDpi(1200, WindowDpi(window)), 0);
    FillList(window, core);
    FitLayout(window);

    RunModalWindow(owner, window, box);
}

} // namespace zc
