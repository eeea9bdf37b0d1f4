// What the import refuses, each with its own message, and a rule deleted
// through the deletion window.
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/delete_rule_window.h"
#include "platform/file_system.h"
#include "tests/e2e/cleaner_session.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/maker_session.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"

namespace zc::e2e {

void Refusals(const ScenarioFolders& folders) {
    RuleDraft rule;
    rule.name = "Twice";
    rule.author = "E2E";
    rule.version = "1";
    rule.programName = "Twice";
    rule.script = "ECHO twice\r\n";
    // One clean package serves as the source of every refusal below.
    const std::string package = ExportRule(folders.maker, rule);
    const std::string damaged = folders.maker + "\\Damaged.zcp";
    const std::string bytes = ReadFileBytes(package);
    // The damaged package keeps only the first half of the bytes: a 1000-byte package gives a
    // 500-byte file.
    WriteFileBytes(damaged, bytes.substr(0, bytes.size() / 2));
    const std::string wrongExtension = folders.maker + "\\Twice.zip";
    // The same bytes under a .zip name, so only the extension can cause the refusal.
    CopyOneFile(package, wrongExtension);

    Step(
        "start Zephon Cleaner and import the package while \"应用程序\" is shown: the list shows it at once");
    CleanerSession cleaner(folders.cleaner);
    cleaner.WaitForStatus(kIdleStatus);
    // "应用程序" is opened before the import so the scenario checks that an open list updates without
    // the page being reopened.
    cleaner.OpenPage(Page::Programs);
    HWND list = cleaner.Control(ids::kRuleList);
    cleaner.ChooseImport(package);
    ExpectMessageBox(cleaner.ProcessId(), "Error", "已导入！");
    // Below the header of the packages' rules.
    Require(testing::WaitUntil([&] { return ListItemCount(list) == 2; }, kPatienceMs),
            "the imported rule is not listed");

    // Each case feeds one file to ChooseImport and requires a box titled "Error" with that case's
    // own text. The first is refused as a duplicate because the rule is already installed.
    const struct {
        const char* what;
        std::string path;
        const char* message;
    } refusals[] = {
        {"import the same package again", package, "该配置文件在库中同名配置文件，已拒绝导入！"},
        {"import a damaged package", damaged, "该配置文件已损坏，若多次导入均报错则说明文件彻底损坏"},
        {"import a file with another extension", wrongExtension, "请选择以.zcp结尾的ZC-Rules文件"},
    };
    for (const auto& refusal : refusals) {
        Step(refusal.what);
        cleaner.ChooseImport(refusal.path);
        ExpectMessageBox(cleaner.ProcessId(), "Error", refusal.message);
    }
    Step("cancel the open-file dialog");
    // The import is opened through its menu command, not ChooseImport, so the dialog can be
    // inspected and cancelled.
    cleaner.ChooseMenu(ids::kMenuImport);
    HWND fileDialog = WaitForFileDialog(cleaner.ProcessId());
    const std::vector<std::string> types = FileTypes(fileDialog);
    // The filter list must match exactly these three entries in order. On a mismatch the message
    // reports how many entries there were and the first one.
    Require(types == std::vector<std::string>{"规则包 (*.zcp)", "Winapp2 规则库 (*.ini)", "所有文件 (*.*)"},
            "the open-file dialog offers " + std::to_string(types.size()) +
                " other file types, the first \"" + (types.empty() ? "" : types[0]) + "\"");
    CancelFileDialog(fileDialog);
    // Cancelling the dialog gives the same message as a file with the wrong extension.
    ExpectMessageBox(cleaner.ProcessId(), "Error", "请选择以.zcp结尾的ZC-Rules文件");
    // The refused and cancelled imports must not leave the Rules\Temp\temp unpack folder behind.
    Require(!FileExists(folders.cleaner + "\\Rules\\Temp\\temp"), "a refused import left its unpack folder");

    Step("\"常规\" > \"删除规则\": delete the rule");
    ClickListItem(list, 1); // selects the rule: the deletion window starts with its name
    HWND deletion = cleaner.OpenDeletionWindow();
    HWND nameBox = GetDlgItem(deletion, kDeleteNameBox);
    RequireText(testing::TextOf(nameBox), rule.name, "the name the deletion window starts with");
    Screenshot(deletion, "deletion");
    // LabelFitsOneLine checks the deletion window's label.
    Require(LabelFitsOneLine(GetDlgItem(deletion, kDeleteLabel)),
            "the label does not fit its text on one line");

    Step("Tab moves between the box and \"删除\"; Enter presses \"删除\"");
    // Clicks at (4, 4), just inside the box, so the focus comes from a real click, not from a
    // message.
    ClickAt(nameBox, POINT{4, 4});
    Require(testing::WaitUntil([&] { return FocusedControl(deletion) == nameBox; }, kPatienceMs),
            "a click does not put the focus into the box");
    // The focus goes from the box to "删除" and back to the box: a cycle of exactly two controls.
    for (HWND next : {GetDlgItem(deletion, kDeleteButton), nameBox}) {
        PressKey(FocusedControl(deletion), VK_TAB);
        Require(testing::WaitUntil([&] { return FocusedControl(deletion) == next; }, kPatienceMs),
                "Tab does not move the focus to control " + std::to_string(GetDlgCtrlID(next)));
    }
    // Enter is pressed in the name box, not on the button, so the deletion comes from the window's
    // default action.
    PressKey(nameBox, VK_RETURN);
    ExpectMessageBox(cleaner.ProcessId(), "ERROR", "已成功删除规则：Twice");
    // The rule list must empty while the deletion window is still open, not only when it is
    // closed.
    Require(testing::WaitUntil([&] { return ListItemCount(list) == 0; }, kPatienceMs),
            "the deleted rule is still listed while the deletion window is open");
    Require(!FileExists(folders.cleaner + "\\Rules\\Program\\Twice"), "the rule folder is still there");
    // A second deletion of the same name is refused because the rule folder is already gone.
    PressButton(GetDlgItem(deletion, kDeleteButton));
    ExpectMessageBox(cleaner.ProcessId(), "ERROR", "该规则不存在！");
    Step("Esc closes the deletion window");
    PressKey(nameBox, VK_ESCAPE);
    Require(testing::WaitUntil([&] { return !IsWindow(deletion); }, kPatienceMs),
            "the deletion window stays open");

    Step("the rule list is empty again");
    // The page is reopened and the idle status awaited so that the count comes from a fresh
    // reading of the library, not only from the earlier update.
    cleaner.OpenPage(Page::Programs);
    cleaner.WaitForStatus("[系统状态]初始化完毕...");
    Require(ListItemCount(cleaner.Control(ids::kRuleList)) == 0, "the deleted rule is still listed");

    Step("close the window");
    cleaner.Close();
}

} // namespace zc::e2e
