#pragma once
// What the program's small modal windows answer alike: Esc (IDCANCEL)
// closes the window, labels are drawn on the window's face colour, and a
// DPI change rescales the window and fits its layout again.
#include "platform/dpi.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <windows.h>

#include <string>

namespace zc {

// True when the message was one of those, with the answer in result.
inline bool AnswerModalFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    void (*fitLayout)(HWND), LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) != IDCANCEL) {
            return false;
        }
        DestroyWindow(window);
        return true;
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    case WM_DPICHANGED:
        RescaleForDpi(window, wParam, lParam);
        fitLayout(window);
        return true;
    default:
        return false;
    }
}

// The modal window of the class over owner, titled, placed and sized in
// 96-DPI units scaled to the owner's DPI; state reaches the procedure as the
// creation parameter. A resizable one has a sizing border and a maximise
// button. Null when it could not be made, or when one is open already: that
// one comes to the front instead.
inline HWND OpenModalFrame(HWND owner, const wchar_t* className, WNDPROC procedure, void* state,
                           const std::string& title, int x, int y, int width, int height,
                           bool resizable = false) {
    if (HWND open = FindOwnedWindow(owner, className)) {
        SetForegroundWindow(open);
        return nullptr;
    }
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    RegisterWindowClass(instance, className, procedure, COLOR_BTNFACE);
    const int dpi = WindowDpi(owner);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | (resizable ? WS_THICKFRAME | WS_MAXIMIZEBOX : 0);
    HWND window = CreateWindowExW(resizable ? 0 : WS_EX_DLGMODALFRAME, className, L"", style,
                                  ScaleToDpi(x, dpi), ScaleToDpi(y, dpi), ScaleToDpi(width, dpi),
                                  ScaleToDpi(height, dpi), owner, nullptr, instance, state);
    if (window != nullptr) {
        SetWindowTextGbk(window, title);
    }
    return window;
}

} // namespace zc
