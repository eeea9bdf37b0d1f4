// A faulty rule in ZC-RulesMaker: "检查" lists what is wrong line by line, a
// double-click leads to the line, errors stop the export and a warning is
// asked about once.
#include "cleaner/script/rule_check.h"
#include "platform/file_system.h"
#include "rulesmaker/control_ids.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/maker_session.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"

namespace zc::e2e {

void RuleCheck(const ScenarioFolders& folders) {
    MakerSession maker(folders.maker);
    RuleDraft rule;
    rule.name = "Faulty";
    rule.author = "E2E";
    rule.version = "1";
    rule.programName = "沙盒";
    rule.script = "ECHO clean the cache of %%USER%%\r\n"
                  "RMR C:\\Users\\%%USER%%\\AppData\r\n"
                  "RML C:\\Temp *.log yes\r\n"
                  "RML C:\\Temp\\logs log True\r\n"
                  "ECHO 50%% done\r\n";
    maker.Fill(rule);

    Step("press \"检查\": every faulty line is listed with its level and the fix");
    // The expected rows come from FindingText in the shared rule check, so the maker's wording
    // must match exactly, in line order.
    const std::vector<std::string> expected = {
        FindingText({2, RuleProblem::ProtectedFolder}), FindingText({3, RuleProblem::RecursionSwitch}),
        FindingText({4, RuleProblem::MaskWithoutDot}), FindingText({5, RuleProblem::OddPercentMarks})};
    const std::vector<std::string> rows = maker.Check();
    Require(rows == expected, "the findings list holds " + std::to_string(rows.size()) + " rows, first \"" +
                                  (rows.empty() ? "" : rows[0]) + "\"");
    Screenshot(maker.Window(), "findings");

    Step("double-click the finding of line 3: the line is selected in the script box");
    HWND script = maker.Control(maker_ids::kScript);
    DoubleClickListBoxRow(maker.Control(maker_ids::kFindings), 1);
    Require(testing::WaitUntil([&] { return SelectedText(script) == "RML C:\\Temp *.log yes"; }, kPatienceMs),
            "the script box selects \"" + SelectedText(script) + "\"");

    const std::string package = folders.maker + "\\Faulty.zcp";
    Step("press \"导出\": the errors stop the export");
    PressButton(maker.Control(maker_ids::kExport));
    ExpectMessageBox(maker.ProcessId(), "Error", "规则脚本有错误，未导出：请按检查结果修改后再导出");
    // After the error message the package path must still not exist.
    Require(!FileExists(package), "a package was written despite the errors");

    Step("mend the errors; the warning stays");
    SetText(script, "ECHO clean the cache of %%USER%%\r\n"
                    "RMR C:\\Users\\%%USER%%\\AppData\\Local\\Faulty\\Cache\r\n"
                    "RML C:\\Temp *.log False\r\n"
                    "RML C:\\Temp\\logs *.log True\r\n"
                    "ECHO 50%% done\r\n");
    const char* const question = "规则脚本有警告，请看检查结果。仍要导出吗？";
    Step("press \"导出\" and answer \"否\": nothing is exported");
    PressButton(maker.Control(maker_ids::kExport));
    // Answering "否" to the warning question must leave the package unwritten.
    MessageBoxSeen seen = AnswerMessageBox(maker.ProcessId(), IDNO);
    RequireText(seen.text, question, "the question");
    Require(!FileExists(package), "a package was written although the author said no");

    Step("press \"导出\" and answer \"是\": the rule is exported");
    PressButton(maker.Control(maker_ids::kExport));
    // The same question comes again on each press. Answering "是" leads to the export message and
    // the file.
    seen = AnswerMessageBox(maker.ProcessId(), IDYES);
    RequireText(seen.text, question, "the question");
    ExpectMessageBox(maker.ProcessId(), "ZC-RulesMaker", "导出完成，已成功导出到运行目录下！");
    Require(FileExists(package), "no package was written");
    // The rule has now been exported, and Close handles the case with or without its question.
    maker.Close();
}

} // namespace zc::e2e
