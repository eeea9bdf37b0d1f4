// Recoverable cleaning and its undo through the windows: a run moves the
// files into the quarantine, "恢复已清理的文件..." gives one of them back
// found by search, then the rest of the run.
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/restore_window.h"
#include "platform/file_system.h"
#include "tests/e2e/cleaner_session.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/maker_session.h"
#include "tests/e2e/sandbox.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"
#include "tests/support/folder_snapshot.h"

namespace zc::e2e {
namespace {

constexpr const char* kFiles[] = {"work\\a.log", "work\\b.txt", "work\\sub\\c.log"};

std::string ContentOf(const char* name) {
    return std::string("content of ") + name;
}

HWND WaitForRestoreWindow(DWORD processId) {
    HWND window = nullptr;
    Require(testing::WaitUntil(
                [&] {
                    for (window = FindWindowW(kRestoreWindowClass, nullptr); window != nullptr;
                         window = FindWindowExW(nullptr, window, kRestoreWindowClass, nullptr)) {
                        DWORD owner = 0;
                        GetWindowThreadProcessId(window, &owner);
                        if (owner == processId && IsWindowVisible(window)) {
                            return true;
                        }
                    }
                    return false;
                },
                kPatienceMs),
            "no window \"恢复已清理的文件\"");
    return window;
}

// The row of the run in the list of runs, by the name of its record.
int RowOfRun(HWND runs, const std::string& record) {
    for (int row = 0; row < ListItemCount(runs); ++row) {
        if (ListCellText(runs, row, 5) == record) {
            return row;
        }
    }
    return -1;
}

} // namespace

void Undo(const ScenarioFolders& folders) {
    Step("make a sandbox and export a rule that sweeps every file below it");
    MakeSandbox(folders.sandbox, {"work\\", "work\\sub\\"});
    for (const char* name : kFiles) {
        WriteFileBytes(folders.sandbox + "\\" + name, ContentOf(name));
    }
    RuleDraft rule;
    rule.name = "Undo";
    rule.author = "E2E";
    rule.version = "1";
    rule.programName = "Undo";
    rule.script = "RML " + ScriptPath(folders.sandbox + "\\work") + " *.* True\r\n";
    const std::string package = ExportRule(folders.maker, rule);

    Step("import it, switch it on, choose \"清理方式\" > \"可恢复\" and run");
    CleanerSession cleaner(folders.cleaner);
    cleaner.WaitForStatus(kIdleStatus);
    cleaner.ChooseImport(package);
    ExpectMessageBox(cleaner.ProcessId(), "Error", "已导入！");
    cleaner.SwitchOnRule("[E2E][1]Undo 适用于：Undo");
    cleaner.ChooseMenu(ids::kMenuCleanRecoverably);
    cleaner.OpenPage(Page::Cleanup);
    PressButton(cleaner.Control(ids::kRunCleanup));
    Require(
        testing::WaitUntil(
            [&] { return cleaner.PaneText().find("[系统状态]本次清理共移入隔离区 ") != std::string::npos; },
            kPatienceMs),
        "the run did not end; the pane holds\n" + cleaner.PaneText());
    cleaner.WaitForStatus(kIdleStatus);
    const std::string pane = cleaner.PaneText();
    Require(pane.find("[系统状态]规则  Undo 已移入隔离区 3 个文件（") != std::string::npos &&
                pane.find("，7 天后释放\r\n") != std::string::npos,
            "the pane does not say what moved:\n" + pane);
    RequireSandbox(folders.sandbox, {"work\\a.log", "work\\b.txt", "work\\sub\\c.log"}, {"work\\sub\\"});
    PrintLines("The recoverable run:", pane);
    const std::vector<std::string> records = testing::NamesIn(folders.cleaner + "\\Bin\\Log");
    Require(records.size() == 1 && records[0].size() > 4, "the run left no single record");
    const std::string record = records[0].substr(0, records[0].size() - 4);

    Step("open \"恢复已清理的文件...\": the run is listed with its rule and files");
    cleaner.ChooseMenu(ids::kMenuRestore);
    HWND window = WaitForRestoreWindow(cleaner.ProcessId());
    HWND runs = GetDlgItem(window, kRestoreRuns);
    HWND files = GetDlgItem(window, kRestoreFiles);
    int row = RowOfRun(runs, record);
    Require(row >= 0, "the run " + record + " is not listed");
    RequireText(ListCellText(runs, row, 1), "Undo", "the run's rules");
    RequireText(ListCellText(runs, row, 2), "3", "the run's restorable files");
    ClickListItem(runs, row);
    Require(testing::WaitUntil([&] { return ListItemCount(files) == 3; }, kPatienceMs),
            "the run's files are not listed");
    Screenshot(window, "restore");

    Step("search for \"SUB\", choose the file and press \"恢复所选文件\": only it comes back");
    SetText(GetDlgItem(window, kRestoreSearch), "SUB");
    Require(testing::WaitUntil([&] { return ListItemCount(files) == 1; }, kPatienceMs),
            "the search left " + std::to_string(ListItemCount(files)) + " files");
    RequireText(ListItemText(files, 0), folders.sandbox + "\\work\\sub\\c.log", "the file found");
    ClickListItem(files, 0);
    PressButton(GetDlgItem(window, kRestoreSelectedButton));
    RequireText(AnswerMessageBox(cleaner.ProcessId()).text, "已恢复 1 个文件。",
                "the message after the restore");
    RequireSandbox(folders.sandbox, {"work\\a.log", "work\\b.txt"}, {"work\\sub\\c.log"});

    Step("choose the run again and press \"恢复整次清理\": the rest comes back, byte for byte");
    SetText(GetDlgItem(window, kRestoreSearch), "");
    row = RowOfRun(runs, record);
    Require(row >= 0, "the run left the list with files still held");
    ClickListItem(runs, row);
    PressButton(GetDlgItem(window, kRestoreRunButton));
    RequireText(AnswerMessageBox(cleaner.ProcessId()).text, "已恢复 2 个文件。",
                "the message after the restore");
    for (const char* name : kFiles) {
        RequireText(ReadFileBytes(folders.sandbox + "\\" + name), ContentOf(name), name);
    }
    Require(RowOfRun(runs, record) < 0, "the emptied run is still listed");
    PressKey(runs, VK_ESCAPE);
    Require(testing::WaitUntil([&] { return !IsWindow(window); }, kPatienceMs), "Esc left the window open");
    cleaner.Close();
}

} // namespace zc::e2e
