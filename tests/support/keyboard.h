#pragma once
// Keys pressed in a main window of the test process, as its message loop
// receives them.
#include <windows.h>

namespace zc::testing {

// Posts the key (down and up) to the control with the focus, with Shift and
// Ctrl held when asked, and runs the main window's message loop over
// everything queued. Returns the control that has the focus afterwards.
HWND PressKey(HWND window, WPARAM key, bool shift = false, bool control = false);

// The same for a window whose loop passes every message to IsDialogMessage
// first, as the loops of the programs' smaller windows do.
HWND PressDialogKey(HWND window, WPARAM key, bool shift = false);

} // namespace zc::testing
