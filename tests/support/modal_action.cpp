/*
 * Runs a test's callback from inside a modal loop that the code under test enters on this thread.
 * WhileModal parks the callback in one slot and arms a timer, and the modal loop's own dispatching
 * fires it. The answer functions build on this: they find this process's dialog-class window,
 * record its text and send it the chosen button.
 */
#include "tests/support/modal_action.h"

#include "platform/gbk.h"
#include "tests/support/window_driver.h"

#include <utility>

namespace zc::testing {
namespace {

std::function<void()> pendingAction;

void CALLBACK RunPendingAction(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    // Moved out before the call, which frees the slot, so an action may arm the next one, as
    // AnswerNextMessageBoxes does.
    const std::function<void()> action = std::move(pendingAction);
    action();
}

std::string MessageBoxText(HWND box) {
    wchar_t content[512] = {};
    GetDlgItemTextW(box, 0xFFFF, content, 512); // the static text of a message box
    return ToGbk(content);
}

} // namespace

void WhileModal(std::function<void()> action) {
    pendingAction = std::move(action);
    // With no window and id 0, SetTimer makes a new timer and hands its id to RunPendingAction,
    // which kills it, so the timer fires once.
    SetTimer(nullptr, 0, 10, RunPendingAction);
}

void AnswerNextMessageBox(int button, std::string& text) {
    WhileModal([button, &text] {
        HWND box = FindOwnTopWindow(L"#32770");
        text = MessageBoxText(box);
        SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
    });
}

void AnswerNextMessageBoxes(std::vector<int> buttons, std::vector<std::string>& texts) {
    if (buttons.empty()) {
        return;
    }
    // Buttons are captured by value and the lambda is mutable, so each box takes the front button
    // and passes on the rest.
    WhileModal([buttons, &texts]() mutable {
        HWND box = FindOwnTopWindow(L"#32770");
        texts.push_back(MessageBoxText(box));
        const int button = buttons.front();
        buttons.erase(buttons.begin());
        // Armed before the answer: the next box opens before this call returns.
        AnswerNextMessageBoxes(std::move(buttons), texts);
        SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
    });
}

} // namespace zc::testing
