/*
 * Shows a modal prompt with a question and a masked edit box, and returns whether the author
 * confirmed, along with the typed text. AskForKey keeps PromptState on its own stack and passes it
 * as the creation parameter, and the window procedure fills it on confirm. The state stays valid
 * because RunModalWindow returns only once the window is destroyed.
 */
#include "rulesmaker/key_prompt_window.h"

#include "platform/dpi.h"
#include "platform/ui_font.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"
#include "rulesmaker/export_package.h"

namespace zc {
namespace {

struct PromptState {
    std::string typed;
    bool confirmed = false;
};

// The question takes the width its text needs; the box follows it, and the
// buttons end where the box ends.
void FitLayout(HWND window) {
    using namespace key_prompt_ids;
    // Example at 96 DPI: a question widened to end at 108 puts the box at 112 to 288, Confirm at
    // 208 to 288 and Cancel at 122 to 202, 6 units apart.
    HWND question = GetDlgItem(window, kQuestion);
    WidenToText(question);
    const int boxLeft = DesignPlace(question).right + 4;
    PlaceChild(GetDlgItem(window, kKey), boxLeft, 8, 176, 24);
    const int right = boxLeft + 176;
    PlaceChild(GetDlgItem(window, kConfirm), right - 80, 40, 80, 28);
    PlaceChild(GetDlgItem(window, kCancel), right - 80 - 6 - 80, 40, 80, 28);
    FitClientAreaToChildren(window, 8);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = AttachedState<PromptState>(window, message, lParam);
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == key_prompt_ids::kConfirm && state != nullptr) {
            // The box is read before DestroyWindow, which destroys it with the window. Closing
            // from the caption leaves confirmed false.
            state->typed = GetWindowTextGbk(GetDlgItem(window, key_prompt_ids::kKey));
            state->confirmed = true;
            DestroyWindow(window);
        } else if (LOWORD(wParam) == key_prompt_ids::kCancel) {
            DestroyWindow(window);
        }
        return 0;
    case WM_DPICHANGED:
        // The layout is redone after the rescale because the new font changes the question's
        // width.
        RescaleForDpi(window, wParam, lParam);
        FitLayout(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

bool AskForKey(HWND owner, const std::string& question, std::string& typed) {
    const auto instance = GetModuleHandleW(nullptr);
    RegisterWindowClass(instance, kKeyPromptWindowClass, Procedure, COLOR_BTNFACE);
    PromptState state;
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, kKeyPromptWindowClass, L"",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, ScaleToDpi(360, WindowDpi(owner)),
                                  ScaleToDpi(110, WindowDpi(owner)), owner, nullptr, instance, &state);
    if (window == nullptr) {
        return false;
    }
    SetWindowTextGbk(window, kMakerCaption);
    // The question's width comes from its text, and the other places from it (FitLayout).
    CreateChild(window, L"STATIC", question, WS_VISIBLE | SS_CENTERIMAGE, 8, 8, 0, 24,
                key_prompt_ids::kQuestion);
    HWND box = CreateChild(window, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 92, 8,
                           176, 24, key_prompt_ids::kKey, WS_EX_CLIENTEDGE);
    CreateChild(window, L"BUTTON", "取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 102, 40, 80, 28,
                key_prompt_ids::kCancel);
    CreateChild(window, L"BUTTON", "确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 188, 40, 80, 28,
                key_prompt_ids::kConfirm);
    // ApplyChineseFont runs before FitLayout so the question is measured in its final font, and
    // CentreOverOwner runs after it so the final size is centred.
    ApplyChineseFont(window);
    FitLayout(window);
    CentreOverOwner(window);

    RunModalWindow(owner, window, box);
    typed = state.typed;
    return state.confirmed;
}

} // namespace zc
