#pragma once
// Operations on the controls of another process's window, done the way a
// person's mouse and keyboard would reach them.
#include <windows.h>

#include <string>

namespace zc::e2e {

// Waits until the window of a program that is still starting answers messages.
bool WaitUntilAnswering(HWND window);

// Sets the text of an edit box as pasting would.
void SetText(HWND box, const std::string& text);

// Types the characters one by one into a box (its key filter sees each one).
void TypeChars(HWND box, const std::string& characters);

// Presses a push button.
void PressButton(HWND button);

// A left click at a point of the control's client area.
void ClickAt(HWND control, POINT point);

// Clicks the tab of the tab control at the position and waits until it is the current one.
void ClickTab(HWND tabs, int index);
int TabCount(HWND tabs);
std::string TabText(HWND tabs, int index);

int ListItemCount(HWND list);
std::string ListItemText(HWND list, int index);
std::string ListCellText(HWND list, int index, int column);
// Clicks the item's label and waits until it is selected.
void ClickListItem(HWND list, int index);
bool IsListItemChecked(HWND list, int index);
// Clicks the check box of the item (what follows is the caller's)...
void PressListCheckBox(HWND list, int index);
// ...and waits until its mark has changed.
void ClickListCheckBox(HWND list, int index);

// The control that has the keyboard focus in the thread of the window.
HWND FocusedControl(HWND window);

// A key pressed and released while the control has the focus.
void PressKey(HWND control, WPARAM key);

// Rows of a list box (not a list view).
int ListBoxRowCount(HWND list);
std::string ListBoxRowText(HWND list, int row);
// Double-clicks a row that is in view.
void DoubleClickListBoxRow(HWND list, int row);

// Whether the label of another process is wide enough for its text on one
// line in the programs' Chinese font.
bool LabelFitsOneLine(HWND label);

// The selected text of an edit box.
std::string SelectedText(HWND box);

} // namespace zc::e2e
