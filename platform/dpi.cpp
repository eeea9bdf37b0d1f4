#include "platform/dpi.h"

namespace zc {
namespace {

constexpr const wchar_t* kDpiProperty = L"ZcWindowDpi";

// Entry points of Windows 10 1607 and later, looked up so that the programs
// still start on older systems.
template <typename Entry> Entry User32Entry(const char* name) {
    return reinterpret_cast<Entry>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

int WindowDpi(HWND window) {
    HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    if (root == nullptr) {
        return SystemDpi();
    }
    if (const auto remembered = reinterpret_cast<INT_PTR>(GetPropW(root, kDpiProperty))) {
        return static_cast<int>(remembered);
    }
    using GetDpiForWindowEntry = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Entry<GetDpiForWindowEntry>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(root) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

void RememberWindowDpi(HWND topLevelWindow, int dpi) {
    SetPropW(topLevelWindow, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

int ScaleToDpi(int length, int dpi) {
    return MulDiv(length, dpi, USER_DEFAULT_SCREEN_DPI);
}

int ScaleFromDpi(int pixels, int dpi) {
    return (pixels * USER_DEFAULT_SCREEN_DPI + dpi - 1) / dpi;
}

void ResizeClientArea(HWND window, int width, int height) {
    using AdjustForDpiEntry = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Entry<AdjustForDpiEntry>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    const BOOL menu = GetMenu(window) != nullptr;
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, menu, exStyle, static_cast<UINT>(WindowDpi(window)));
    } else {
        AdjustWindowRectEx(&frame, style, menu, exStyle);
    }
    SIZE outer{frame.right - frame.left, frame.bottom - frame.top};
    SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame can differ from the one computed: a menu bar that wraps onto
    // a second line takes more than one line's room, and a system that draws
    // frames at one DPI only draws them smaller than computed for another.
    RECT client{};
    GetClientRect(window, &client);
    if (client.right != width || client.bottom != height) {
        outer.cx += width - client.right;
        outer.cy += height - client.bottom;
        SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace zc
