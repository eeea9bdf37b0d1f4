#pragma once
// What a user would see wrong in a window's layout: a control sticking out
// of the window, two controls on top of each other, a text that does not fit
// its control, a status bar whose parts leave its right end empty.
#include <windows.h>

#include <string>
#include <vector>

namespace zc::testing {

// One line per problem among the window's visible children, empty when there
// is none. Controls may overlap only where one holds the other: a group box
// or a tab control (below its tabs) around a control; nothing may overlap a
// status bar.
std::vector<std::string> LayoutProblems(HWND window);

// LayoutProblems with each page of the window's tab control shown in turn,
// as a click on its tab shows it; each line names its page (0 for the first).
std::vector<std::string> LayoutProblemsOnEveryPage(HWND window);

// What a click on the tab of the page makes the window's tab control tell
// the window.
void ClickTab(HWND window, int page);

// Sizes the top-level window as a user dragging its border would, to width
// x height given at 96 DPI and scaled to the window's DPI; the window's
// limits apply.
void DragToSize(HWND window, int width, int height);

// The area of a window's rectangle in square pixels.
long AreaOf(HWND window);

// What the Win32 messages of a DPI change send a top-level window when it
// moves to a monitor of that DPI: its rectangle scaled from the current one.
void SendDpiChange(HWND window, int fromDpi, int toDpi);

} // namespace zc::testing
