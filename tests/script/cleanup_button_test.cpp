// The real program, started in its own folder: a rule placed in the rule tree
// is cleaned by pressing "执行应用清理".
#include "cleaner/shell/command_ids.h"
#include "platform/gbk.h"
#include "tests/script/file_tree.h"
#include "tests/script/rule_installer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

std::string ClipboardText() {
    std::string text = "<no clipboard>";
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

// The rule "Off" is installed switched off, so the run names it as ignored and never executes its
// script.
TEST(CleanupButtonTest, CleansARegisteredRuleEndToEnd) {
    testing::TempFolder folder;
    const CleanerCore core(folder.Path());
    core.CreateLayout();
    // These are the files the script targets. Afterwards "victim\b.txt" must survive because it
    // does not match "*.log", and "dir" must survive as a folder that RMF does not remove.
    testing::MakeTree(folder.Path(), {"victim\\a.log", "victim\\b.txt", "victim\\sub\\c.log",
                                      "junk\\d\\e.txt", "gone.tmp", "dir\\"});
    const std::string script = "// cleans the victim\r\n"
                               "ECHO start %%USER%%\r\n"
                               "RML " +
                               (folder / "victim") +
                               " *.log True\r\n"
                               "RMR " +
                               (folder / "junk") +
                               "\r\n"
                               "RMF " +
                               (folder / "gone.tmp") +
                               "\r\n"
                               "RMF " +
                               (folder / "dir") +
                               "\r\n"
                               "GETREG v CURRENT_USER Software\\ZcTest\\missing\r\n"
                               "ECHO [%%v%%]\r\n"
                               "rmf x\r\n";
    testing::InstallRule(core, "Off", "ECHO never", "Program", "False");
    testing::InstallRule(core, "Victim", script);
    const std::string exe = folder / "Zephon Cleaner.exe";
    // The built program is copied into the temp folder so that it starts in the folder whose rule
    // layout the test just created.
    ASSERT_TRUE(CopyOneFile(testing::WindowsPathOfUnixPath(ZC_CLEANER_EXE), exe));

    testing::RunningProgram program(exe, folder.Path());
    HWND window = program.WaitForWindow(L"ZephonCleanerMain");
    ASSERT_NE(window, nullptr);
    HWND pane = GetDlgItem(window, ids::kCleanupLog);
    HWND status = GetDlgItem(window, ids::kStatusBar);
    // The click is posted only after the status bar reads idle, so the run starts from a ready
    // window.
    ASSERT_TRUE(testing::WaitUntil([&] { return testing::TextOf(status) == "[系统状态]待命Ing..."; }));
    // The current user's name is read here because the script's "%%USER%%" is expected to expand
    // to it, converted to GBK in the expected pane text.
    wchar_t user[256] = {};
    DWORD size = 256;
    GetUserNameW(user, &size);

    // PostMessageW returns at once, so everything after this point has to poll for the run's
    // results.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(ids::kRunCleanup, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, ids::kRunCleanup)));

    // The four deleted files are a.log, sub\c.log, junk\d\e.txt and gone.tmp. The expected text
    // stops before the elapsed time, which differs from run to run.
    const std::string expected =
        "[系统状态]已自动忽略关闭的规则  Off!\r\n"
        "[系统状态]执行规则  Victim...\r\n"
        "[INFO][Victim]start " +
        ToGbk(user) +
        "\r\n"
        "[ERROR]执行规则  Victim时，针对文件的处理发生了异常回调，此位于脚本行：6\r\n"
        "[INFO][Victim][]\r\n"
        "[ERROR]执行规则  Victim时，有无法识别的脚本命令，请升级软件版本或询问作者，此位于脚本行：9\r\n"
        "[系统状态]规则  Victim 已删除 4 个文件，释放 16 字节\r\n"
        "[系统状态]本次清理共删除 4 个文件，释放 16 字节，用时 ";
    // The total line ends in " 秒\r\n", so finding that text means the run has written its last
    // line.
    EXPECT_TRUE(testing::WaitUntil([&] { return testing::TextOf(pane).find(" 秒\r\n") != std::string::npos; }));
    EXPECT_EQ(testing::TextOf(pane).substr(0, expected.size()), expected);
    EXPECT_TRUE(testing::WaitUntil([&] { return testing::TextOf(status) == "[系统状态]待命Ing..."; }));
    EXPECT_EQ(testing::Existing(folder.Path(), {"victim\\a.log", "victim\\b.txt", "victim\\sub\\c.log",
                                                "junk", "gone.tmp", "dir"}),
              (std::vector<std::string>{"victim\\b.txt", "dir"}));
    EXPECT_FALSE(FileExists(folder / "Rules\\Temp\\Vartemp.zct"));
    // After the run the clipboard holds the script of the rule that ran, byte for byte.
    EXPECT_EQ(ClipboardText(), script);
    ASSERT_TRUE(program.CloseAndWait(window));
}

} // namespace
} // namespace zc
