#pragma once
// The pane lines a run or an analysis writes of its own: each rule's figures,
// the totals and why a keep list stops it.
#include "cleaner/engine/cleanup_report.h"
#include "cleaner/store/keep_list_file.h"

#include <string>
#include <vector>

namespace zc {

// runningProgram: the rule's program when it is running, else "".
std::string RuleLine(CleanupMode mode, const RuleTally& rule, const std::string& runningProgram);

// What the rule cleaned inside browsers' databases (in an analysis: would
// clean): "...Cookie：删除 N 个网站的 M 条，保留 K 个网站", "...历史：删除 N 条访问记录，
// 保留 M 个书签"; none for a rule that reached no such database.
std::vector<std::string> DatabaseLines(CleanupMode mode, const RuleTally& rule);

std::string TotalLine(CleanupMode mode, const CleanupReport& report);

// "[系统状态]正在执行规则  name（3/10）..." or its analysis form.
std::string RuleStatus(CleanupMode mode, const std::string& name, int position, int count);

// The lines that say why a keep list stops the run; none when it can be used.
std::vector<std::string> KeepListStopLines(const RunKeepList& keep);

} // namespace zc
