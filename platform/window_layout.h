#pragma once
// The place of every child window is kept as its 96-DPI rectangle and shown
// scaled to the DPI of its window, also after the window moves to a monitor
// of another DPI.
#include <windows.h>

#include <string>

namespace zc {

// The 96-DPI rectangle at dpi: its edges are scaled, so that controls that
// meet at 96 DPI meet at every DPI.
RECT ScaledPlace(const RECT& place, int dpi);

// Puts the child at the rectangle given at 96 DPI (relative to its parent's
// client area), scaled to the parent's DPI, and remembers the rectangle.
void PlaceChild(HWND child, int x, int y, int width, int height);

// The 96-DPI rectangle last given for the child (empty when none was).
RECT DesignPlace(HWND child);

// Widens a label to the width its text needs in its font, when it needs more.
void WidenToText(HWND label);

// Answer to WM_DPICHANGED (wParam and lParam as received): the window takes
// the rectangle Windows suggests, its children their places and the font at
// the new DPI. The window's own fitting follows it.
void RescaleForDpi(HWND window, WPARAM wParam, LPARAM lParam);

// Places the top-level window in the middle of its owner.
void CentreOverOwner(HWND window);

// Whether the child was given a 96-DPI rectangle.
bool HasDesignPlace(HWND child);

// The client area that ends margin (at 96 DPI) after the rightmost and
// lowest child as they are now, with room below for a status bar.
SIZE ClientAreaForChildren(HWND window, int margin);

// The window's status bar (if any) takes its place at the bottom.
void KeepStatusBarAtBottom(HWND window);

// Sizes the top-level window to ClientAreaForChildren; the status bar then
// takes its place at the bottom.
void FitClientAreaToChildren(HWND window, int margin);

} // namespace zc
