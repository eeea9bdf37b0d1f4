// First start in an empty folder: the layout, the pages, the about boxes, and
// the clean-up on closing.
#include "cleaner/shell/command_ids.h"
#include "platform/file_system.h"
#include "tests/e2e/cleaner_session.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"

namespace zc::e2e {

void FirstStart(const ScenarioFolders& folders) {
    Step("start Zephon Cleaner in an empty folder");
    // Held on the stack; Close at the end ends the program while the object is still alive.
    CleanerSession cleaner(folders.cleaner);
    RequireText(testing::TextOf(cleaner.Window()), "Zephon Cleaner", "the window caption");

    Step("wait until the status pane reports the program idle");
    cleaner.WaitForStatus(kIdleStatus);
    // Read only after the idle status, so the program has finished creating its folders.
    for (const char* folder : {"Bin", "Bin\\Config", "Bin\\Style", "Rules", "Rules\\Program", "Rules\\System",
                               "Rules\\Auto", "Rules\\Temp", "Rules\\Bukkit"}) {
        Require(IsDirectory(folders.cleaner + "\\" + folder),
                std::string("the folder ") + folder + " is missing");
    }
    Screenshot(cleaner.Window(), "home");

    Step("read the tabs and the controls of page \"首页\"");
    HWND tabs = cleaner.Control(ids::kTabs);
    Require(TabCount(tabs) == 3, "the tab control has " + std::to_string(TabCount(tabs)) + " tabs");
    const char* const pageNames[] = {"首页", "应用程序", "清理"};
    // The tab texts must match in this order, one per page.
    for (int i = 0; i < 3; ++i) {
        RequireText(TabText(tabs, i), pageNames[i], "tab " + std::to_string(i));
    }
    // The home page shows its own two controls and hides those of the other two pages.
    Require(IsWindowVisible(cleaner.Control(ids::kAnnouncement)) &&
                IsWindowVisible(cleaner.Control(ids::kUpdateNote)) &&
                !IsWindowVisible(cleaner.Control(ids::kRuleList)) &&
                !IsWindowVisible(cleaner.Control(ids::kRunCleanup)),
            "page \"首页\" does not show exactly its own controls");

    Step("open page \"应用程序\": an empty rule list");
    cleaner.OpenPage(Page::Programs);
    Require(IsWindowVisible(cleaner.Control(ids::kRuleList)) &&
                !IsWindowVisible(cleaner.Control(ids::kAnnouncement)),
            "the page does not show the rule list alone");
    // Waiting for the end of initialisation keeps a list that is still loading from passing as
    // empty.
    cleaner.WaitForStatus("[系统状态]初始化完毕...");
    Require(ListItemCount(cleaner.Control(ids::kRuleList)) == 0,
            "the rule list of an empty library has items");
    // An empty library shows the hint and both buttons but no rule contents.
    Require(IsWindowVisible(cleaner.Control(ids::kLibraryHint)) &&
                IsWindowVisible(cleaner.Control(ids::kImportPackages)) &&
                IsWindowVisible(cleaner.Control(ids::kDownloadWinapp2)) &&
                !IsWindowVisible(cleaner.Control(ids::kRuleContents)),
            "the empty page does not say where rules come from");
    RequireText(testing::TextOf(cleaner.Control(ids::kLibraryHint)),
                "还没有规则：规则来自规则包（.zcp 文件）和 Winapp2 规则库。", "the line of the empty page");
    RequireText(testing::TextOf(cleaner.Control(ids::kImportPackages)), "导入规则包...", "the import button");
    RequireText(testing::TextOf(cleaner.Control(ids::kDownloadWinapp2)), "下载 Winapp2 规则库",
                "the download button");
    Screenshot(cleaner.Window(), "empty-rule-page");

    Step("open page \"清理\": the buttons and an empty pane; \"清屏\" keeps it empty");
    cleaner.OpenPage(Page::Cleanup);
    Require(IsWindowVisible(cleaner.Control(ids::kRunCleanup)) &&
                IsWindowVisible(cleaner.Control(ids::kClearLog)) &&
                !IsWindowVisible(cleaner.Control(ids::kRuleList)),
            "the page does not show its buttons alone");
    RequireText(testing::TextOf(cleaner.Control(ids::kRunCleanup)), "执行应用清理", "the run button");
    RequireText(testing::TextOf(cleaner.Control(ids::kClearLog)), "清屏", "the clear button");
    // Clearing an already empty pane must leave it empty.
    PressButton(cleaner.Control(ids::kClearLog));
    RequireText(cleaner.PaneText(), "", "the cleanup pane");
    Screenshot(cleaner.Window(), "cleanup-page");

    Step("\"关于\" > \"关于软件\"");
    cleaner.ChooseMenu(ids::kMenuAbout);
    // The caption and the whole text of the about box must match exactly.
    ExpectMessageBox(cleaner.ProcessId(), "信息：",
                     "Zephon CleanerV0.1Beta\r\n\r\n随附的 Winapp2 规则库（Winapp2.ini）来自 Winapp2 "
                     "项目，按 CC BY-SA 4.0 许可协议发布。");

    Step("\"关于\" > \"作者\"");
    cleaner.ChooseMenu(ids::kMenuAuthor);
    // Only the caption is fixed; the text just has to be non-empty.
    const MessageBoxSeen author = AnswerMessageBox(cleaner.ProcessId());
    RequireText(author.caption, "Tips", "the caption of the author box");
    Require(!author.text.empty(), "the author box is empty");

    Step("close the window: the list positions are removed");
    cleaner.Close();
    // Closing must remove the file that holds the list positions.
    Require(!FileExists(folders.cleaner + "\\Bin\\Config\\temp.zcd"), "temp.zcd is still there");
}

} // namespace zc::e2e
