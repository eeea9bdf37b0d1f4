#pragma once
// Windows that a user can make larger than their first size, which is also
// the smallest they can be. At that size every child sits at its 96-DPI
// place (window_layout.h); the room the window has beyond it moves the
// edges of the children anchored to it, each edge by its share of the extra
// width or height, at every DPI.
#include <windows.h>

namespace zc {

// How far each edge of a child moves, in percent of the window's extra
// width (left, right) or height (top, bottom): 0 keeps the edge at its
// place, 100 moves it as far as the window's right or bottom edge moves.
struct EdgeShares {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A child that takes all the extra room.
inline constexpr EdgeShares kTakesAllRoom{0, 0, 100, 100};

void AnchorChild(HWND child, EdgeShares shares);

// For a window whose children are placed (and anchored): its smallest client
// area is the one that ends margin (at 96 DPI) after its children at their
// places, with a status bar below; the window keeps the room it had beyond
// its smallest size (scaled when the DPI changed) and the children are
// placed for it. Call after the children are made and after WM_DPICHANGED.
void FitSmallestSizeToChildren(HWND window, int margin);

// Answer to WM_SIZE: the children follow the client area.
void FollowClientArea(HWND window, WPARAM sizeType);

// Answer to WM_GETMINMAXINFO: the window is never smaller than its
// smallest size.
void LimitToSmallestSize(HWND window, MINMAXINFO* limits);

// For a window whose layout is its children's places alone: answers
// WM_SIZE, WM_GETMINMAXINFO and WM_DPICHANGED (rescaled, then fitted with
// the margin). True when the message was one of them.
bool AnswerGrowthMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int margin);

} // namespace zc
