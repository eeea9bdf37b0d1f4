/*
 * Builds the modal delete-rule window: a label, a name box and the button 删除. The label is laid
 * out to fit its text, and the box fills the room up to the button. Each press of 删除, or of Enter,
 * passes the box's text to DeleteRuleOrLibrary and then runs the caller's afterDeletion. The
 * shared modal frame handles every other message.
 */
#include "cleaner/shell/delete_rule_window.h"

#include "cleaner/library/library_deletion.h"
#include "cleaner/shell/modal_frame.h"
#include "platform/dpi.h"
#include "platform/ui_font.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <utility>

namespace zc {
namespace {

// The label takes the width its text needs; the box starts after it and ends
// where it always does, before the button.
void FitLayout(HWND window) {
    HWND label = GetDlgItem(window, kDeleteLabel);
    WidenToText(label);
    const RECT labelPlace = DesignPlace(label);
    const RECT boxPlace = DesignPlace(GetDlgItem(window, kDeleteNameBox));
    // The box's right edge stays at its design place, so a wider label narrows the box; for
    // example, a label ending at 96 and a box ending at 336 give a width of 240.
    PlaceChild(GetDlgItem(window, kDeleteNameBox), labelPlace.right, boxPlace.top,
               boxPlace.right - labelPlace.right, boxPlace.bottom - boxPlace.top);
    FitClientAreaToChildren(window, 8);
}

struct DeleteRuleState {
    const CleanerCore& core;
    UserInterface& ui;
    std::function<void()> afterDeletion;
};

LRESULT CALLBACK DeleteRuleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // state is null until the frame attaches it; a press that comes before then goes on to the
    // frame.
    auto* state = AttachedState<DeleteRuleState>(window, message, lParam);
    // Enter (IDOK) presses "删除".
    if (message == WM_COMMAND && (LOWORD(wParam) == kDeleteButton || LOWORD(wParam) == IDOK) &&
        state != nullptr) {
        DeleteRuleOrLibrary(state->core, state->ui, GetWindowTextGbk(GetDlgItem(window, kDeleteNameBox)));
        // afterDeletion may be empty, as it is by default.
        if (state->afterDeletion) {
            state->afterDeletion();
        }
        return 0;
    }
    LRESULT result = 0;
    return AnswerModalFrameMessage(window, message, wParam, lParam, FitLayout, result)
               ? result
               : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void ShowDeleteRuleWindow(HWND owner, const CleanerCore& core, UserInterface& ui, const std::string& name,
                          std::function<void()> afterDeletion) {
    // state outlives the window, because RunModalWindow returns only once the window is closed.
    DeleteRuleState state{core, ui, std::move(afterDeletion)};
    HWND window = OpenModalFrame(owner, kDeleteRuleWindowClass, DeleteRuleProcedure, &state, "删除规则", 50,
                                 50, 425, 73);
    if (window == nullptr) {
        return;
    }
    CreateChild(window, L"STATIC", "删除规则名称：", WS_VISIBLE | SS_CENTERIMAGE, 0, 8, 80, 24, kDeleteLabel);
    HWND box = CreateChild(window, L"EDIT", name, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 80, 8, 256, 24,
                           kDeleteNameBox, WS_EX_CLIENTEDGE);
    CreateChild(window, L"BUTTON", "删除", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 341, 4, 72, 32,
                kDeleteButton);
    ApplyChineseFont(window);
    FitLayout(window);
    // The whole prefilled name is selected, so typing replaces it at once.
    SendMessageW(box, EM_SETSEL, 0, -1);

    RunModalWindow(owner, window, box);
}

} // namespace zc
