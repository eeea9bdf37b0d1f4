#pragma once
// Pixels per inch of a window and lengths scaled to it. Every length the
// programs place is written as its value at 96 DPI and scaled here.
#include <windows.h>

namespace zc {

// The DPI of the monitor the window's top-level window is on: what the last
// WM_DPICHANGED said, else what the system says (the system DPI where there
// is no per-window DPI).
int WindowDpi(HWND window);

// Called for WM_DPICHANGED: the top-level window is now at dpi.
void RememberWindowDpi(HWND topLevelWindow, int dpi);

// A length given at 96 DPI, at dpi.
int ScaleToDpi(int length, int dpi);

// Pixels at dpi as a length at 96 DPI, rounded up: scaling it back gives at
// least as many pixels.
int ScaleFromDpi(int pixels, int dpi);

// Sizes the top-level window so that its client area is width x height
// pixels, keeping its place.
void ResizeClientArea(HWND window, int width, int height);

} // namespace zc
