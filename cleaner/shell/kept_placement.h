#pragma once
// The main window's size, place and maximised state, kept in the options
// from one start to the next.
#include "cleaner/store/cleaner_core.h"

#include <windows.h>

namespace zc {

// Gives the hidden window the rectangle it had when it last closed, when
// the monitor it was on is still there; otherwise it keeps its first place.
// True when it should be shown maximised.
bool RestoreKeptPlacement(HWND window, const CleanerCore& core);

// Keeps the window's rectangle (as it is when neither maximised nor
// minimised) and whether it is maximised, or was before it was minimised.
void KeepPlacement(HWND window, const CleanerCore& core);

} // namespace zc
