/*
 * Builds the password window for a locked rule. Its state (core, message sink and verified flag)
 * is attached to the window at creation and deleted at WM_NCDESTROY. Confirm runs
 * CheckLoadPassword with the typed text; Cancel and the close button both end in WM_CLOSE, which
 * reports a failure unless some attempt succeeded, enables the owner again and destroys the
 * window. RunLoadPasswordWindow makes the window modal by disabling the owner and running its own
 * message loop until the window is gone.
 */
#include "cleaner/packages/load_password_window.h"

#include "platform/dpi.h"
#include "platform/ui_font.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <algorithm>

namespace zc {
namespace {

constexpr const wchar_t* kWindowClass = L"ZephonCleanerLoadPassword";
constexpr const char* kNotice =
    "本文档是由ZC-"
    "RulesMaker在制作后加密保存的文档，此文档使用了加密混淆，您可能需要密码来解编译此类文件，若无"
    "密码您将无法导入。如果您不知道密码，请询问给您这份配置文档的人。谢谢合作！";

// Ids of the two labels; the password box and buttons take theirs from load_password_ids.
enum : int { kPrompt = 102, kNoticeLabel = 103 };

// The prompt takes the width its text needs and the password box starts
// after it; the notice takes the lines its text needs, and the window holds it.
void FitLayout(HWND window) {
    HWND prompt = GetDlgItem(window, kPrompt);
    const int dpi = WindowDpi(window);
    const RECT promptPlace = DesignPlace(prompt);
    // ScaleFromDpi turns the text width measured at the window's DPI into the units of the design
    // places it is combined with.
    const int promptWidth = ScaleFromDpi(TextExtent(prompt, GetWindowTextGbk(prompt)).cx, dpi);
    PlaceChild(prompt, promptPlace.left, promptPlace.top, promptWidth, promptPlace.bottom - promptPlace.top);
    const RECT box = DesignPlace(GetDlgItem(window, load_password_ids::kPassword));
    // The box starts 4 units after the prompt and keeps its design right edge, so a wider prompt
    // makes it narrower.
    const int boxLeft = promptPlace.left + promptWidth + 4;
    PlaceChild(GetDlgItem(window, load_password_ids::kPassword), boxLeft, box.top, box.right - boxLeft,
               box.bottom - box.top);

    HWND notice = GetDlgItem(window, kNoticeLabel);
    const RECT noticePlace = DesignPlace(notice);
    const int width = noticePlace.right - noticePlace.left;
    // The text is wrapped at the design width scaled to the DPI; the label is never made shorter
    // than its design height.
    const int lines = TextExtent(notice, GetWindowTextGbk(notice), ScaleToDpi(width, dpi)).cy;
    PlaceChild(notice, noticePlace.left, noticePlace.top, width,
               std::max<int>(noticePlace.bottom - noticePlace.top, ScaleFromDpi(lines, dpi)));
    // Grows or shrinks the client area to hold all children with a margin of 8.
    FitClientAreaToChildren(window, 8);
}

struct WindowState {
    const CleanerCore& core;
    MessageSink show;
    bool verified = false;
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = AttachedState<WindowState>(window, message, lParam);
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == load_password_ids::kConfirm) {
            const std::string password = GetWindowTextGbk(GetDlgItem(window, load_password_ids::kPassword));
            // CheckLoadPassword runs on every confirm; once one attempt has succeeded, a later
            // wrong one does not clear verified.
            state->verified = CheckLoadPassword(state->core, password, state->show) || state->verified;
        } else if (LOWORD(wParam) == load_password_ids::kCancel) {
            // Cancel goes through WM_CLOSE, so it gets the same failure message and clean-up as
            // the close button.
            SendMessageW(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_DPICHANGED:
        // After a DPI change the text extents change, so the layout is fitted again.
        RescaleForDpi(window, wParam, lParam);
        FitLayout(window);
        return 0;
    case WM_CLOSE:
        if (!state->verified) {
            state->show("密码错误，导入失败！", "ERROR");
        }
        // The owner is enabled again before this window goes, so that it gets the focus back.
        EnableWindow(GetWindow(window, GW_OWNER), TRUE);
        DestroyWindow(window);
        return 0;
    case WM_NCDESTROY:
        // The user data is cleared before the state is deleted, so no message after this finds the
        // freed pointer.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete state;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HWND CreateLoadPasswordWindow(HWND owner, const CleanerCore& core, MessageSink show) {
    RegisterWindowClass(GetModuleHandleW(nullptr), kWindowClass, Procedure, COLOR_BTNFACE);
    // The state reaches the window procedure as the creation parameter; it is deleted here only
    // when creation fails, and otherwise at WM_NCDESTROY.
    auto* state = new WindowState{core, std::move(show)};
    HWND window =
        CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                        CW_USEDEFAULT, 395, 160, owner, nullptr, GetModuleHandleW(nullptr), state);
    if (window == nullptr) {
        delete state;
        return nullptr;
    }
    // Without a sink, messages go to message boxes owned by this window, which is why the sink can
    // only be made after creation.
    if (!state->show) {
        state->show = [window](const std::string& text, const std::string& caption) {
            ShowMessageBox(window, text, caption, MB_OK);
        };
    }
    SetWindowTextGbk(window, "载入密码限制");
    const DWORD child = WS_VISIBLE;
    // Design places; FitLayout then resizes the prompt and moves the password box after it.
    CreateChild(window, L"STATIC", "请输入密码以解密文档：", child | SS_CENTERIMAGE, 8, 8, 144, 32, kPrompt);
    CreateChild(window, L"EDIT", "", child | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 136, 8, 240, 32,
                load_password_ids::kPassword, WS_EX_CLIENTEDGE);
    CreateChild(window, L"BUTTON", "取消", child | WS_TABSTOP | BS_PUSHBUTTON, 8, 48, 168, 32,
                load_password_ids::kCancel);
    CreateChild(window, L"BUTTON", "确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, 176, 48, 208, 32,
                load_password_ids::kConfirm);
    CreateChild(window, L"STATIC", kNotice, child, 3, 86, 384, 42, kNoticeLabel);
    ApplyChineseFont(window);
    FitLayout(window);
    CentreOverOwner(window);
    ShowWindow(window, SW_SHOW);
    SetFocus(GetDlgItem(window, load_password_ids::kPassword));
    return window;
}

void RunLoadPasswordWindow(HWND owner, const CleanerCore& core) {
    // No sink is passed, so messages show as message boxes.
    HWND window = CreateLoadPasswordWindow(owner, core);
    if (window == nullptr) {
        return;
    }
    // The owner is disabled only once the window exists; WM_CLOSE enables it again, and so does
    // the line after the loop when the loop ends another way.
    EnableWindow(owner, FALSE);
    MSG message;
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // -1 is an error and ends the loop; 0 means WM_QUIT was taken from the queue, so it is
        // posted again for the outer loop.
        if (got <= 0) {
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam)); // leave the quit to the outer loop
            }
            break;
        }
        // IsDialogMessageW gives the window Tab navigation and Enter for the default button.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    EnableWindow(owner, TRUE);
}

} // namespace zc
