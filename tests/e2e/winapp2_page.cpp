// A Winapp2 library imported through the open-file dialog and worked on the
// page "应用程序": a category opened, an entry found by the search box and
// read in the contents box, its warning accepted, switched on, analysed and
// run: exactly the files its key names leave the sandbox. Pictures of the
// page at 100 and 150 percent.
#include "cleaner/shell/command_ids.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/e2e/cleaner_session.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/sandbox.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screen_dpi.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"

#include <string>
#include <vector>

namespace zc::e2e {
namespace {

constexpr const char* kEntryCaption = "[Winapp2][实用工具]E2E Sandbox Cache *";
constexpr const char* kWarning = "Deletes the sandbox's temporary files.";

std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
    for (int row = 0; row < ListItemCount(list); ++row) {
        rows.push_back(ListItemText(list, row));
    }
    return rows;
}

void RequireRows(HWND list, const std::vector<std::string>& expected, const std::string& when) {
    if (!testing::WaitUntil([&] { return Rows(list) == expected; }, kPatienceMs)) {
        std::string shown;
        for (const std::string& row : Rows(list)) {
            shown += "\n  " + row;
        }
        Require(false, when + ", the list shows:" + shown);
    }
}

// Three entries: the first cleans the sandbox's cache and carries a warning,
// the second does not apply here, the third (another category) applies.
std::string Library(const std::string& sandbox) {
    return Utf8OfText("[E2E Sandbox Cache *]\r\nLangSecRef=3024\r\nWarning=" + std::string(kWarning) +
                      "\r\nDetectFile=" + sandbox + "\\cache\r\nFileKey1=" + sandbox +
                      "\\cache|*.tmp|RECURSE\r\n"
                      "[E2E Elsewhere *]\r\nLangSecRef=3024\r\nDetectFile=" +
                      sandbox + "\\missing\r\nFileKey1=" + sandbox +
                      "\\other|*.tmp\r\n"
                      "[E2E Browser *]\r\nLangSecRef=3029\r\nFileKey1=" +
                      sandbox + "\\browser|*.tmp\r\n");
}

// Opens "应用程序" and in it the category of the entry, which is switched on or not.
HWND ShowEntry(const CleanerSession& cleaner, bool entryOn) {
    cleaner.OpenPage(Page::Programs);
    HWND list = cleaner.Control(ids::kRuleList);
    const std::string count = entryOn ? "1/1" : "0/1";
    RequireRows(list, {"[+] 实用工具（已开启 " + count + "）", "[+] Google Chrome（已开启 0/1）"},
                "only the entries that apply are listed, in their categories");
    ClickListItem(list, 0);
    RequireRows(list,
                {"[-] 实用工具（已开启 " + count + "）", kEntryCaption, "[+] Google Chrome（已开启 0/1）"},
                "a click on the category's header opens it");
    return list;
}

} // namespace

void Winapp2Page(const ScenarioFolders& folders) {
    Step("fill a sandbox and write a library whose entry cleans it");
    const std::string& sandbox = folders.sandbox;
    MakeSandbox(sandbox, {"cache\\a.tmp", "cache\\keep.txt", "cache\\deep\\b.tmp", "other\\c.tmp"});
    CreateOneDirectory(folders.maker);
    const std::string libraryFile = folders.maker + "\\Winapp2.ini";
    WriteFileBytes(libraryFile, Library(sandbox));

    Step("start Zephon Cleaner: the empty page says where rules come from");
    CleanerSession cleaner(folders.cleaner);
    cleaner.WaitForStatus(kIdleStatus);
    cleaner.OpenPage(Page::Programs);
    Require(IsWindowVisible(cleaner.Control(ids::kLibraryHint)) != FALSE, "the empty page shows no hint");

    Step("\"导入规则包...\" on the page: pick the library in the open-file dialog");
    PressButton(cleaner.Control(ids::kImportPackages));
    ChooseFile(WaitForFileDialog(cleaner.ProcessId()), libraryFile);
    ExpectMessageBox(cleaner.ProcessId(), "Tips", "已导入 Winapp2 规则库，共 3 条规则！");

    Step("open the category \"实用工具\"");
    HWND list = ShowEntry(cleaner, false);
    Require(IsWindowVisible(cleaner.Control(ids::kLibraryHint)) == FALSE, "the hint stays with a library");

    Step("find the entry by typing in the search box, and read what it cleans");
    HWND search = cleaner.Control(ids::kRuleSearch);
    TypeChars(search, "SANDBOX c");
    RequireRows(list, {"[-] 实用工具（已开启 0/1）", kEntryCaption}, "the search for \"SANDBOX c\"");
    ClickListItem(list, 1);
    const std::string contents = "E2E Sandbox Cache *\r\n类别：实用工具\r\n本机适用：是\r\n警告：" +
                                 std::string(kWarning) + "\r\nFileKey1=" + sandbox +
                                 "\\cache|*.tmp|RECURSE\r\n";
    Require(
        testing::WaitUntil([&] { return testing::TextOf(cleaner.Control(ids::kRuleContents)) == contents; },
                           kPatienceMs),
        "the contents box shows\n" + testing::TextOf(cleaner.Control(ids::kRuleContents)));
    Screenshot(cleaner.Window(), "winapp2-page");

    Step("switch the entry on: its warning is asked and accepted");
    PressListCheckBox(list, 1);
    const MessageBoxSeen warning = AnswerMessageBox(cleaner.ProcessId(), IDYES);
    Require(warning.text.find(kWarning) != std::string::npos, "the question does not show the warning");
    Require(testing::WaitUntil([&] { return IsListItemChecked(list, 1); }, kPatienceMs),
            "the entry stays off");
    RequireRows(list, {"[-] 实用工具（已开启 1/1）", kEntryCaption}, "after the switch");

    Step("analyse: nothing leaves the sandbox");
    cleaner.OpenPage(Page::Cleanup);
    PressButton(cleaner.Control(ids::kAnalyse));
    Require(testing::WaitUntil([&] { return IsWindowEnabled(cleaner.Control(ids::kShowDetails)) != FALSE; },
                               kPatienceMs),
            "the analysis did not end");
    RequireSandbox(sandbox, {}, {"cache\\a.tmp", "cache\\keep.txt", "cache\\deep\\b.tmp", "other\\c.tmp"});

    Step("run: exactly the files its key names are gone");
    PressButton(cleaner.Control(ids::kRunCleanup));
    Require(testing::WaitUntil([&] { return cleaner.PaneText().find(kRunTotal) != std::string::npos; },
                               kPatienceMs),
            "the run did not end; the pane holds\n" + cleaner.PaneText());
    cleaner.WaitForStatus(kIdleStatus);
    RequireSandbox(sandbox, {"cache\\a.tmp", "cache\\deep\\b.tmp"}, {"cache\\keep.txt", "other\\c.tmp"});
    cleaner.Close();

    Step("the page at 150%");
    const ScreenDpi screen(144);
    CleanerSession scaled(folders.cleaner);
    scaled.WaitForStatus(kIdleStatus);
    HWND scaledList = ShowEntry(scaled, true);
    ClickListItem(scaledList, 1);
    Require(testing::WaitUntil(
                [&] { return testing::TextOf(scaled.Control(ids::kRuleContents)) == contents; }, kPatienceMs),
            "the contents box at 150% shows\n" + testing::TextOf(scaled.Control(ids::kRuleContents)));
    Screenshot(scaled.Window(), "winapp2-page-150");
    scaled.Close();
}

} // namespace zc::e2e
