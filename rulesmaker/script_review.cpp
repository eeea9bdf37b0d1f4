/*
 * Runs the rule check in front of an export. The findings always reach the view first, and an
 * error ends the review with a message box. Any warning asks the author once whether to export.
 */
#include "rulesmaker/script_review.h"

#include "rulesmaker/export_package.h"

#include <algorithm>

namespace zc {
namespace {

constexpr char kScriptHasErrors[] = "规则脚本有错误，未导出：请按检查结果修改后再导出";
constexpr char kScriptHasWarnings[] = "规则脚本有警告，请看检查结果。仍要导出吗？";

bool HasLevel(const std::vector<RuleFinding>& findings, FindingLevel level) {
    return std::any_of(findings.begin(), findings.end(),
                       [level](const RuleFinding& finding) { return LevelOf(finding.problem) == level; });
}

} // namespace

bool ReviewScriptForExport(const std::string& script, FindingsView& view) {
    const std::vector<RuleFinding> findings = CheckRuleScript(script);
    view.ShowFindings(findings);
    if (HasLevel(findings, FindingLevel::Error)) {
        view.ShowMessage(kScriptHasErrors, "Error");
        return false;
    }
    // Without a warning the question is never asked; answering No returns false.
    return !HasLevel(findings, FindingLevel::Warning) || view.AskYesNo(kScriptHasWarnings, kMakerCaption);
}

} // namespace zc
