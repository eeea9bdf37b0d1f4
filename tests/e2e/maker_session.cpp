/*
 * Copies the ZC-RulesMaker executable into a fresh program folder, starts it there and waits until
 * its main window answers under the expected caption. The session is used in this order:
 * construct, Fill, Check, press "导出", Close. Each control is found through Control, which fails
 * the scenario when the id is missing. ExportRule runs the whole flow: it requires the findings
 * list to read exactly kNothingFound, requires the export message, and returns makerFolder + "\\"
 * + name + ".zcp", the file it checks exists.
 */
#include "tests/e2e/maker_session.h"

#include "platform/file_system.h"
#include "rulesmaker/control_ids.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"

namespace zc::e2e {
namespace {

// Copies the built maker into makerFolder before the RunningProgram member is constructed, so the
// executable exists when it is started. The folder is created first because the copy needs it.
std::string CopyMaker(const std::string& makerFolder) {
    Step("start ZC-RulesMaker in its own folder");
    CreateOneDirectory(makerFolder);
    const std::string exe = makerFolder + "\\ZC-RulesMaker.exe";
    Require(CopyOneFile(testing::WindowsPathOfUnixPath(ZC_RULESMAKER_EXE), exe),
            "the maker could not be copied");
    return exe;
}

} // namespace

// maker_ is declared before window_, so the program is running before the window is looked for.
MakerSession::MakerSession(const std::string& makerFolder) : maker_(CopyMaker(makerFolder), makerFolder) {
    window_ = maker_.WaitForWindow(L"ZephonRulesMakerMain", kPatienceMs);
    Require(window_ != nullptr, "the maker's window did not appear");
    Require(WaitUntilAnswering(window_), "the maker's window does not answer");
    RequireText(testing::TextOf(window_), "Zephon Cleaner Rules Maker", "the maker's caption");
}

HWND MakerSession::Control(int id) const {
    HWND control = GetDlgItem(window_, id);
    Require(control != nullptr, "the maker has no control " + std::to_string(id));
    return control;
}

// The fields are set in the order of the maker's boxes. The version goes through TypeChars, while
// every other field is set as a whole text.
void MakerSession::Fill(const RuleDraft& rule) {
    Step("write the rule " + rule.name + " into the maker's boxes");
    SetText(Control(maker_ids::kName), rule.name);
    SetText(Control(maker_ids::kAuthor), rule.author);
    TypeChars(Control(maker_ids::kVersion), rule.version);
    SetText(Control(maker_ids::kProgramName), rule.programName);
    SetText(Control(maker_ids::kEncryptionId), rule.encryptionId);
    SetText(Control(maker_ids::kScript), rule.script);
}

// Returns the rows in list order. It waits only until at least one row appears, not until the list
// stops growing.
std::vector<std::string> MakerSession::Check() {
    HWND list = Control(maker_ids::kFindings);
    // The list is emptied first so that the wait below sees only rows from this press, not rows
    // left from an earlier Check.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    PressButton(Control(maker_ids::kCheck));
    Require(testing::WaitUntil([&] { return ListBoxRowCount(list) > 0; }, kPatienceMs),
            "\"检查\" left the findings list empty");
    std::vector<std::string> rows;
    for (int row = 0; row < ListBoxRowCount(list); ++row) {
        rows.push_back(ListBoxRowText(list, row));
    }
    return rows;
}

void MakerSession::Close() {
    // A rule filled in but not exported makes the maker ask first: the author agrees.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    // Returns as soon as the window is gone or a message box is up; the result is not checked
    // here.
    testing::WaitUntil([&] { return !IsWindow(window_) || IsMessageBoxShown(maker_.Id()); }, kPatienceMs);
    // If the window still exists, the close is taken to be held by the unsaved-rule question,
    // which is answered "是" and its text checked.
    if (IsWindow(window_)) {
        const MessageBoxSeen question = AnswerMessageBox(maker_.Id(), IDYES);
        RequireText(question.text, "规则还没有导出，关闭后所填的内容将丢失。仍要关闭吗？",
                    "the question on closing");
    }
    // Whichever way the close went, the process itself must end.
    Require(maker_.WaitForExit(kPatienceMs), "the maker did not end after its window was closed");
}

std::string ExportRule(const std::string& makerFolder, const RuleDraft& rule) {
    MakerSession maker(makerFolder);
    maker.Fill(rule);

    Step("check the rule with \"检查\": nothing is found");
    const std::vector<std::string> findings = maker.Check();
    std::string rows;
    for (const std::string& row : findings) {
        // Joins the rows with " | ": for rows "a" and "b" this gives "a | b", so a single row
        // equal to kNothingFound passes and any extra row fails.
        rows += (rows.empty() ? "" : " | ") + row;
    }
    RequireText(rows, kNothingFound, "the findings list");
    Screenshot(maker.Window(), "maker");

    Step("export the package with \"导出\"");
    PressButton(maker.Control(maker_ids::kExport));
    // The export must report success before the package file is looked for.
    ExpectMessageBox(maker.ProcessId(), "ZC-RulesMaker", "导出完成，已成功导出到运行目录下！");
    const std::string package = makerFolder + "\\" + rule.name + ".zcp";
    Require(FileExists(package), "no package " + package + " was written");
    maker.Close();
    return package;
}

} // namespace zc::e2e
