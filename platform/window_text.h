#pragma once
// Window helpers that take and give GBK text.
#include <windows.h>

#include <string>

namespace zc {

// Creates a child window at x, y with the size width x height, all given at
// 96 DPI and shown scaled to the parent's DPI (see window_layout.h).
HWND CreateChild(HWND parent, const wchar_t* windowClass, const std::string& text, DWORD style, int x, int y,
                 int width, int height, int id, DWORD exStyle = 0);
std::string GetWindowTextGbk(HWND window);
void SetWindowTextGbk(HWND window, const std::string& text);
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type = MB_OK);

} // namespace zc

namespace zc {

// The size a text needs in the control's font, drawn as a plain label draws
// it: on one line, or broken into lines at wrapWidth when it is above 0.
SIZE TextExtent(HWND control, const std::string& text, int wrapWidth = 0);

} // namespace zc
