/*
 * Wraps window creation, window text and message boxes so callers pass GBK strings, converted with
 * ToWide and ToGbk. It also measures text in a control's font. CreateChild creates the child at
 * its 96-DPI rectangle scaled to the parent's DPI, then records that rectangle through PlaceChild
 * so a later DPI change can re-place it.
 */
#include "platform/window_text.h"

#include "platform/dpi.h"
#include "platform/gbk.h"
#include "platform/window_layout.h"

namespace zc {

HWND CreateChild(HWND parent, const wchar_t* windowClass, const std::string& text, DWORD style, int x, int y,
                 int width, int height, int id, DWORD exStyle) {
    const RECT place = ScaledPlace(RECT{x, y, x + width, y + height}, WindowDpi(parent));
    HWND child =
        CreateWindowExW(exStyle, windowClass, ToWide(text).c_str(), WS_CHILD | style, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (child != nullptr) {
        PlaceChild(child, x, y, width, height);
    }
    return child;
}

std::string GetWindowTextGbk(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    // GetWindowTextLengthW may report more than is copied, so the string is cut to the count
    // actually returned.
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied));
    return ToGbk(text);
}

void SetWindowTextGbk(HWND window, const std::string& text) {
    SetWindowTextW(window, ToWide(text).c_str());
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    return MessageBoxW(owner, ToWide(text).c_str(), ToWide(caption).c_str(), type);
}

} // namespace zc

namespace zc {

SIZE TextExtent(HWND control, const std::string& gbkText, int wrapWidth) {
    const std::wstring text = ToWide(gbkText);
    HDC context = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    // With DT_CALCRECT nothing is drawn. DrawTextW widens the rectangle to one line's width, or
    // for wrapped text keeps wrapWidth and grows the height.
    RECT rect{0, 0, wrapWidth, 0};
    const UINT lines = wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_EXPANDTABS | lines);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace zc
