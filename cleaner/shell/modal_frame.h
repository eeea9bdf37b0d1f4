#pragma once
// What the program's small modal windows answer alike: Esc (IDCANCEL)
// closes the window, labels are drawn on the window's face colour, and a
// DPI change rescales the window and fits its layout again.
#include "platform/window_layout.h"

#include <windows.h>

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

} // namespace zc
