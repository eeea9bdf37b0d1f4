#pragma once
// Report-style list views filled row by row with text cells.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace zc {

// Adds the columns, each a GBK title and its width at 96 DPI.
void AddColumns(HWND list, const std::vector<std::pair<const char*, int>>& columns);

// Adds a row at the end, one cell per column.
void AddRow(HWND list, const std::vector<std::wstring>& cells);

// The rows the user selected, top to bottom.
std::vector<int> SelectedRows(HWND list);

// The first selected row, -1 when none is.
int SelectedRow(HWND list);

} // namespace zc
