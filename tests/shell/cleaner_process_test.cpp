// The real program started in its own folder, driven through its window.
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/delete_rule_window.h"
#include "cleaner/shell/main_window.h"
#include "cleaner/store/cleaner_core.h"
#include "cleaner/store/registration_list.h"
#include "cleaner/store/store_paths.h"
#include "cleaner/util/program_folder_lock.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "platform/file_system.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

// The status bar text that marks the program as idle after start-up; WaitForIdle compares against
// it exactly.
const char* const kIdle = "[系统状态]待命Ing...";

class CleanerProcessTest : public ::testing::Test {
  protected:
    // Copies the built program into the test's temporary folder, so each test starts the program
    // in a folder of its own.
    std::string InstallProgram() {
        const std::string exe = folder_ / "Zephon Cleaner.exe";
        EXPECT_TRUE(CopyOneFile(testing::WindowsPathOfUnixPath(ZC_CLEANER_EXE), exe));
        return exe;
    }
    static std::string StatusOf(HWND window) { return testing::TextOf(GetDlgItem(window, ids::kStatusBar)); }
    // Polls the status bar until it reads kIdle, and returns false if WaitUntil gives up first.
    static bool WaitForIdle(HWND window) {
        return testing::WaitUntil([window] { return StatusOf(window) == kIdle; });
    }

    testing::TempFolder folder_;
};

TEST_F(CleanerProcessTest, FirstStartCreatesTheLayoutAndClosingRemovesTheListPositions) {
    testing::RunningProgram program(InstallProgram(), folder_.Path());
    ASSERT_TRUE(program.Started());
    HWND window = program.WaitForWindow(L"ZephonCleanerMain");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForIdle(window)) << StatusOf(window);
    // The whole folder layout a first start must create under the program folder.
    for (const char* directory : {"Bin", "Bin\\Config", "Bin\\Style", "Rules", "Rules\\Program",
                                  "Rules\\System", "Rules\\Auto", "Rules\\Temp", "Rules\\Bukkit"}) {
        EXPECT_TRUE(IsDirectory(folder_ / directory)) << directory;
    }
    // Written once the program is idle, so the file can only be gone at the end because of the
    // closing step.
    WriteFileBytes(folder_ / "Bin\\Config\\temp.zcd", "[RUNI]\r\n0=A\r\n");
    ASSERT_TRUE(program.CloseAndWait(window));
    EXPECT_FALSE(FileExists(folder_ / "Bin\\Config\\temp.zcd"));
}

TEST_F(CleanerProcessTest, ClosingDuringStartUpLetsTheStartUpWorkFinish) {
    testing::RunningProgram program(InstallProgram(), folder_.Path());
    HWND window = program.WaitForWindow(L"ZephonCleanerMain");
    ASSERT_NE(window, nullptr);
    // A close sent at once still ends with exit code 0, and Rules\Bukkit, the last folder in the
    // layout list, must exist.
    ASSERT_TRUE(program.CloseAndWait(window)); // at once, while the start-up worker waits to begin
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_TRUE(IsDirectory(folder_ / "Rules\\Bukkit")) << "the layout was cut off";
}

TEST_F(CleanerProcessTest, ASecondCopyOnTheSameFolderBringsTheFirstToTheFrontAndEnds) {
    const std::string exe = InstallProgram();
    testing::RunningProgram first(exe, folder_.Path());
    HWND window = first.WaitForWindow(kMainWindowClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForIdle(window));
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));

    // The folder named in another letter case is the same folder.
    std::string otherCase = exe;
    // Upper-cases ASCII letters only; bytes outside a to z pass through unchanged.
    for (char& c : otherCase) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    testing::RunningProgram second(otherCase, folder_.Path());
    ASSERT_TRUE(second.Started());
    // The second copy must end by itself with code 0, and the first window must no longer be
    // minimized.
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_FALSE(IsIconic(window));

    testing::TempFolder elsewhere;
    const std::string otherExe = elsewhere / "Zephon Cleaner.exe";
    ASSERT_TRUE(CopyOneFile(exe, otherExe));
    testing::RunningProgram third(otherExe, elsewhere.Path());
    // A copy whose folder differs is expected to open its own main window.
    EXPECT_NE(third.WaitForWindow(kMainWindowClass), nullptr) << "a copy on another folder runs alongside";
    ASSERT_TRUE(first.CloseAndWait(window));
}

// A lock that cannot be made (its name taken by an object of another kind)
// counts as held: with no window of a running copy to bring up, a message
// says so and the program ends.
TEST_F(CleanerProcessTest, AFolderWhoseLockCannotBeMadeIsSaidToBeInUse) {
    const std::string exe = InstallProgram();
    // An event created under the lock's name makes creating the lock fail; the handle stays open
    // until the end of the test so the name stays taken.
    HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, ProgramFolderLockName(folder_.Path()).c_str());
    ASSERT_NE(squatter, nullptr);
    testing::RunningProgram program(exe, folder_.Path());
    HWND box = program.WaitForWindow(L"#32770", 10000);
    ASSERT_NE(box, nullptr);
    // In a standard message box, control 0xFFFF is the static text that holds the message.
    EXPECT_EQ(testing::TextOf(GetDlgItem(box, 0xFFFF)), kProgramFolderHeld);
    EXPECT_EQ(testing::FindTopWindow(program.Id(), kMainWindowClass), nullptr);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.WaitForExit());
    // Bin must not exist after exit, so the program did not build its layout in the held folder.
    EXPECT_FALSE(IsDirectory(folder_ / "Bin")) << "the folder was changed";
    CloseHandle(squatter);
}

TEST_F(CleanerProcessTest, ExistingBinLeavesAMissingRulesFolderAlone) {
    // With Bin already present, the program must create neither Rules nor Bin\Config.
    CreateOneDirectory(folder_ / "Bin");
    testing::RunningProgram program(InstallProgram(), folder_.Path());
    HWND window = program.WaitForWindow(L"ZephonCleanerMain");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForIdle(window)) << StatusOf(window);
    EXPECT_FALSE(FileExists(folder_ / "Rules"));
    EXPECT_FALSE(FileExists(folder_ / "Bin\\Config"));
    ASSERT_TRUE(program.CloseAndWait(window));
}

TEST_F(CleanerProcessTest, AboutMenusShowTheirMessageBoxes) {
    testing::RunningProgram program(InstallProgram(), folder_.Path());
    HWND window = program.WaitForWindow(L"ZephonCleanerMain");
    ASSERT_NE(window, nullptr);
    const struct {
        int command;
        const char* caption;
        // An empty string accepts any text as long as it is not empty.
        const char* text; // empty: any text
    } boxes[] = {
        {ids::kMenuAbout, "信息：",
         "Zephon CleanerV0.1Beta\r\n\r\n随附的 Winapp2 规则库（Winapp2.ini）来自 Winapp2 项目，按 CC BY-SA "
         "4.0 许可协议发布。"},
        {ids::kMenuAuthor, "Tips", ""},
    };
    for (const auto& box : boxes) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(box.command, 0), 0);
        HWND dialog = program.WaitForWindow(L"#32770", 10000);
        ASSERT_NE(dialog, nullptr) << box.caption;
        EXPECT_EQ(testing::TextOf(dialog), box.caption);
        const std::string text = testing::TextOf(GetDlgItem(dialog, 0xFFFF));
        if (*box.text != '\0') {
            EXPECT_EQ(text, box.text);
        } else {
            EXPECT_FALSE(text.empty());
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Each box must be gone before the next command, or WaitForWindow could return the old box
        // again.
        ASSERT_TRUE(testing::WaitUntil([&] { return !IsWindow(dialog); }, 10000));
    }
    ASSERT_TRUE(program.CloseAndWait(window));
}

TEST_F(CleanerProcessTest, DeletionWindowRemovesARuleAndThenReportsItMissing) {
    // The rule is set up through CleanerCore before the program starts: it is registered in the
    // config list, given type Program in the rules file, and has its folder and Member.zcc.
    CleanerCore core(folder_.Path());
    core.CreateLayout();
    AppendRegistration(core, paths::kConfigList, "Chrome");
    WriteIniValue(core.PathOf(paths::kRules), "Chrome", "Type", "Program");
    CreateOneDirectory(folder_ / "Rules\\Program\\Chrome");
    WriteFileBytes(folder_ / "Rules\\Program\\Chrome\\Member.zcc", "[Basic]\r\nName=Chrome\r\n");

    testing::RunningProgram program(InstallProgram(), folder_.Path());
    HWND window = program.WaitForWindow(L"ZephonCleanerMain");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForIdle(window));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(ids::kMenuDelete, 0), 0);
    HWND deletion = program.WaitForWindow(kDeleteRuleWindowClass, 10000);
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(testing::TextOf(deletion), "删除规则");
    // SendMessageW returns only after the text is set, so the name is in the box before the posted
    // click arrives.
    SendMessageW(GetDlgItem(deletion, kDeleteNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Chrome"));

    // The same click runs twice: the first deletes the rule, the second finds it gone; both boxes
    // carry the caption "ERROR".
    for (const char* expected : {"已成功删除规则：Chrome", "该规则不存在！"}) {
        PostMessageW(GetDlgItem(deletion, kDeleteButton), BM_CLICK, 0, 0);
        HWND box = program.WaitForWindow(L"#32770", 10000);
        ASSERT_NE(box, nullptr) << expected;
        EXPECT_EQ(testing::TextOf(box), "ERROR");
        EXPECT_EQ(testing::TextOf(GetDlgItem(box, 0xFFFF)), expected);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(testing::WaitUntil([&] { return !IsWindow(box); }, 10000));
        EXPECT_FALSE(FileExists(folder_ / "Rules\\Program\\Chrome"));
        EXPECT_TRUE(IsWindow(deletion)); // the window stays open after a deletion
    }
    PostMessageW(deletion, WM_CLOSE, 0, 0);
    ASSERT_TRUE(testing::WaitUntil([&] { return !IsWindow(deletion); }, 10000));
    // After deletion the config list's sealed text no longer holds "Chrome".
    EXPECT_EQ(core.ReadSealedText(core.PathOf(paths::kConfigList)), "\r\n####");
    ASSERT_TRUE(program.CloseAndWait(window));
}

TEST(CleanerExit, ALongVerifiedPasswordMarkIsFreedOnceAtExit) {
    testing::TempFolder folder;
    // A separate helper program is run instead of the cleaner; its exit code reports whether
    // freeing at exit went right.
    testing::RunningProgram program(testing::WindowsPathOfUnixPath(ZC_EXIT_CHECK_EXE), folder.Path());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u) << "3: a block was freed twice";
}

} // namespace
} // namespace zc
