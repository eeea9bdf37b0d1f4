#pragma once
// The findings list under the script box and the way from a finding to its
// line in the script box.
#include "cleaner/script/rule_check.h"

#include <windows.h>

#include <vector>

namespace zc {

inline constexpr char kNothingFound[] = "检查完成，未发现问题";

// One row per finding, each keeping its line number; a single row without
// a line when there is none. Scrolls sideways as far as the widest row needs.
void FillFindingsList(HWND list, const std::vector<RuleFinding>& findings);

// The line of the selected row; 0 when no row with a line is selected.
int SelectedFindingLine(HWND list);

// Selects the script line (1-based; lines end in CR LF) in the edit box,
// scrolls it into view and gives the box the focus.
void SelectScriptLine(HWND box, int line);

} // namespace zc
