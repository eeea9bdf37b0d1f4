#pragma once
#include <windows.h>

namespace zc {

// A font that shows Chinese text on Windows and under Wine alike, at dpi;
// created once for each DPI, owned by the process.
HFONT ChineseUiFont(int dpi);

// Sets the Chinese font at the window's DPI on the window and all its children.
void ApplyChineseFont(HWND window);

} // namespace zc

namespace zc {

// Answer to WM_CTLCOLORSTATIC for windows whose pages are white: labels,
// group box captions and read-only text boxes draw black text on white.
LRESULT PaintStaticOnWhite(HDC context);

} // namespace zc
