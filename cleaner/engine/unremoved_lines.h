#pragma once
// What the pane says of the files a run could not remove, or an analysis
// found this account could not: one line per rule and reason, never one per
// file, and the part of the total line that counts them.
#include "cleaner/engine/cleanup_report.h"

#include <string>
#include <vector>

namespace zc {

// "拒绝访问（需要管理员权限）", "正在被其他程序使用" or the system's words.
std::string RemovalReasonText(const RemovalProblem& problem);

// The lines of the rule at index rule of the report, one for each reason its
// folders could not be read (naming the first) and one for each reason its
// files could not go; none when every file went.
std::vector<std::string> UnremovedLines(CleanupMode mode, const CleanupReport& report, std::size_t rule);

// "，N 个文件未能删除" for the total line of a run, "，N 个文件无法删除" for that
// of an analysis; "" when every file went.
std::string UnremovedTotalPart(CleanupMode mode, const CleanupReport& report);

} // namespace zc
