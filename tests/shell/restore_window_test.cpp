// The window "恢复已清理的文件" over a real run in the quarantine: its list of
// runs, the search in a run's files, giving back chosen files and then the
// rest, at every DPI.
#include "cleaner/engine/quarantine_folders.h"
#include "cleaner/engine/quarantine_runs.h"
#include "cleaner/engine/recoverable_cleaning.h"
#include "cleaner/engine/reg_backup_file.h"
#include "cleaner/engine/run_record.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "cleaner/shell/restore_window.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/window_object.h"
#include "platform/window_text.h"
#include "tests/support/keyboard.h"
#include "tests/support/layout_check.h"
#include "tests/support/modal_action.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

// Asks the list view for its item count; Column calls it again on each pass of its loop.
int RowCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// Collects the text of one column for every row, top to bottom, and gives an empty vector when the
// list has no rows.
std::vector<std::string> Column(HWND list, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < RowCount(list); ++row) {
        cells.push_back(testing::ListViewCellText(list, row, column));
    }
    return cells;
}

// Sets the selected and focused states on this one row through LVM_SETITEMSTATE, leaving other
// rows' states as they are; the tests read the file list right after, so the window must answer
// the change within this send.
void Select(HWND list, int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Sends the same WM_COMMAND with BN_CLICKED and the button's handle that a click would send, so
// the window's handler, and any message box it shows, runs before Press returns.
void Press(HWND window, int button) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
}

class RestoreWindowTest : public ::testing::Test {
  protected:
    // Builds the core folder with its Bin and log folders, and a work tree of three files whose
    // contents are "bytes of " plus their own relative path, so each given-back file can be
    // checked by content.
    RestoreWindowTest() {
        CreateOneDirectory(folder_ / "ZC");
        CreateOneDirectory(core_.PathOf("\\Bin"));
        CreateOneDirectory(core_.PathOf(paths::kLogDir));
        CreateOneDirectory(folder_ / "work");
        CreateOneDirectory(folder_ / "work\\sub");
        for (const char* name : {"work\\a.log", "work\\b.txt", "work\\sub\\c.log"}) {
            WriteFileBytes(folder_ / name, std::string("bytes of ") + name);
        }
    }
    // Destroys the owner, then purges only the quarantine runs named after this test's run,
    // leaving every other run in place.
    ~RestoreWindowTest() override {
        DestroyWindow(owner_);
        std::vector<QuarantineRun> own;
        for (const QuarantineRun& run : ListQuarantineRuns(QuarantineVolumes())) {
            if (run.name == runName_) {
                own.push_back(run);
            }
        }
        PurgeQuarantine(own, std::nullopt);
    }

    // Moves the files of "work" into the quarantine as a run of rule "日志",
    // with the record a run leaves.
    void RunRecoverably() {
        // The disposal is sent into the quarantine before the rule begins and before the script
        // runs, so the files that "RMR" removes from the work tree are moved into this run's
        // folders.
        CleanerScriptHost host(core_);
        CleanupReport report;
        TallyingDisposal disposal(CleanupMode::Clean, report, nullptr);
        RunQuarantineFolders folders(runName_);
        Quarantine quarantine(folders);
        disposal.MoveTo(quarantine);
        disposal.BeginRule("日志");
        testing::RecordingUserInterface ui;
        RunRuleScript(host, disposal, ui, "日志", "RMR " + (folder_ / "work"));
        const RecoverableCleaning cleaning(runName_, 7);
        // The record goes into the log folder under the run's name; the rule line gives rule "日志"
        // and the count 3, which the run list shows in its columns 1 and 2.
        WriteFileBytes(core_.PathOf(paths::kLogDir) + "\\" + runName_ + ".log",
                       ui.cleanupLog + cleaning.RuleLine({"日志", 3, 60, 0}));
    }

    // The row of this test's run in the window's list of runs, -1 when none.
    int OwnRow(HWND runs) const {
        // Column 5 of the run list holds each run's name.
        const std::vector<std::string> names = Column(runs, 5);
        for (std::size_t row = 0; row < names.size(); ++row) {
            if (names[row] == runName_) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_ / "ZC"};
    // Adding the process ID keeps runs from separate test processes apart in the shared
    // quarantine.
    const std::string runName_ = "restore-window-" + std::to_string(GetCurrentProcessId());
    // A visible plain window that owns the restore window, made during member initialisation
    // before the constructor body runs.
    HWND owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                  nullptr, nullptr, nullptr);
};

TEST_F(RestoreWindowTest, ListsTheRunWithItsRulesAndKeepsItsLayoutAtEveryDpi) {
    RunRecoverably();
    ASSERT_FALSE(FileExists(folder_ / "work\\a.log"));
    // The lambda runs while ShowRestoreWindow is in its modal loop; that call returns only once
    // the window closes, so the lambda ends by closing it.
    testing::WhileModal([this] {
        HWND window = FindOwnedWindow(owner_, kRestoreWindowClass);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetWindowTextGbk(window), "恢复已清理的文件");
        HWND runs = GetDlgItem(window, kRestoreRuns);
        const int row = OwnRow(runs);
        ASSERT_GE(row, 0);
        EXPECT_EQ(testing::ListViewCellText(runs, row, 1), "日志");
        EXPECT_EQ(testing::ListViewCellText(runs, row, 2), "3");
        // Column 4 shows the drive of the cleaned files, the first two characters of the temporary
        // folder's path.
        EXPECT_EQ(testing::ListViewCellText(runs, row, 4), folder_.Path().substr(0, 2));
        EXPECT_EQ(RowCount(GetDlgItem(window, kRestoreFiles)), 0) << "no run is chosen yet";
        // At its first size, the smallest it can be, and dragged larger.
        EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
        // Each pass checks the layout at the current DPI and then switches: 96 then 144, 144 then
        // 192, 192 back to 96, so the last pass proves a return to 96 DPI.
        int dpi = 96;
        for (int next : {144, 192, 96}) {
            EXPECT_EQ(testing::LayoutProblems(window), std::vector<std::string>{}) << dpi << " DPI";
            RECT first{};
            GetWindowRect(window, &first);
            const long files = testing::AreaOf(GetDlgItem(window, kRestoreFiles));
            // Dragged to 1400 by 900, the file list must gain at least twice its area, so it is
            // the control that takes the extra space.
            testing::DragToSize(window, 1400, 900);
            EXPECT_EQ(testing::LayoutProblems(window), std::vector<std::string>{}) << dpi << " DPI, larger";
            EXPECT_GE(testing::AreaOf(GetDlgItem(window, kRestoreFiles)), 2 * files) << dpi << " DPI";
            // Dragging to 0 by 0 stops at the smallest allowed size, which must equal the opening
            // rectangle; the window therefore opens at its minimum size.
            testing::DragToSize(window, 0, 0);
            RECT back{};
            GetWindowRect(window, &back);
            EXPECT_TRUE(EqualRect(&back, &first)) << dpi << " DPI";
            testing::SendDpiChange(window, dpi, next);
            dpi = next;
        }
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    ShowRestoreWindow(owner_, core_);
    // Once the call returns, the window is gone and the owner, disabled while it was modal, is
    // enabled again.
    EXPECT_EQ(FindOwnedWindow(owner_, kRestoreWindowClass), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

// Tab walks the lists, the search box and the buttons in order, Shift+Tab
// back, and Esc closes the window.
TEST_F(RestoreWindowTest, TabWalksEveryControlAndEscCloses) {
    std::vector<int> visited;
    testing::WhileModal([&] {
        HWND window = FindOwnedWindow(owner_, kRestoreWindowClass);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        // A busy desktop may activate the window a moment later.
        testing::WaitUntil([window] { return IsChild(window, GetFocus()) != FALSE; }, 5000);
        visited.push_back(GetDlgCtrlID(GetFocus()));
        // Six Tab presses go from the run list through the search box, the file list and three
        // buttons, then back to the run list, proving a cycle of six controls.
        for (int step = 0; step < 6; ++step) {
            visited.push_back(GetDlgCtrlID(testing::PressKey(window, VK_TAB)));
        }
        // Shift+Tab from the run list goes back to the last button.
        visited.push_back(GetDlgCtrlID(testing::PressKey(window, VK_TAB, true)));
        testing::PressKey(window, VK_ESCAPE);
    });
    ShowRestoreWindow(owner_, core_);
    EXPECT_EQ(visited, (std::vector<int>{kRestoreRuns, kRestoreSearch, kRestoreFiles, kRestoreRunButton,
                                         kRestoreSelectedButton, kRestoreRegistryButton, kRestoreRuns,
                                         kRestoreRegistryButton}));
    EXPECT_EQ(FindOwnedWindow(owner_, kRestoreWindowClass), nullptr);
}

// The search leaves the files whose paths hold its text; the chosen one comes
// back, then "恢复整次清理" brings the rest and the run leaves the list.
TEST_F(RestoreWindowTest, GivesBackASearchedFileThenTheRestOfTheRun) {
    RunRecoverably();
    std::string firstAnswer;
    std::string secondAnswer;
    bool runLeftTheList = false;
    bool onlyTheChosenCameBack = false;
    testing::WhileModal([&] {
        HWND window = FindOwnedWindow(owner_, kRestoreWindowClass);
        ASSERT_NE(window, nullptr);
        HWND runs = GetDlgItem(window, kRestoreRuns);
        HWND files = GetDlgItem(window, kRestoreFiles);
        ASSERT_GE(OwnRow(runs), 0);
        Select(runs, OwnRow(runs));
        EXPECT_EQ(RowCount(files), 3);
        // The search matches regardless of case: "SUB\\C" leaves only the file whose full path, in
        // column 0, holds "sub\\c.log".
        SetWindowTextGbk(GetDlgItem(window, kRestoreSearch), "SUB\\C");
        ASSERT_EQ(Column(files, 0), std::vector<std::string>{folder_ / "work\\sub\\c.log"});
        Select(files, 0);
        testing::AnswerNextMessageBox(IDOK, firstAnswer);
        Press(window, kRestoreSelectedButton);
        // Recorded inside the modal loop, between the two restores, so it shows what the first
        // restore alone brought back.
        onlyTheChosenCameBack =
            FileExists(folder_ / "work\\sub\\c.log") && !FileExists(folder_ / "work\\a.log");

        // With the search cleared, choosing the run again lists the two files still in the
        // quarantine, c.log having been given back.
        SetWindowTextGbk(GetDlgItem(window, kRestoreSearch), "");
        Select(runs, OwnRow(runs));
        EXPECT_EQ(RowCount(files), 2);
        testing::AnswerNextMessageBox(IDOK, secondAnswer);
        Press(window, kRestoreRunButton);
        // After the whole run is restored, its row must leave the run list.
        runLeftTheList = OwnRow(runs) < 0;
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    ShowRestoreWindow(owner_, core_);
    EXPECT_EQ(firstAnswer, "已恢复 1 个文件。");
    EXPECT_TRUE(onlyTheChosenCameBack);
    EXPECT_EQ(secondAnswer, "已恢复 2 个文件。");
    EXPECT_TRUE(runLeftTheList);
    // Every file comes back with its original contents.
    for (const char* name : {"work\\a.log", "work\\b.txt", "work\\sub\\c.log"}) {
        EXPECT_EQ(ReadFileBytes(folder_ / name), std::string("bytes of ") + name) << name;
    }
}

TEST_F(RestoreWindowTest, AsksForAChoiceBeforeRestoringAndSaysWhenARunHasNoRegistryBackup) {
    RunRecoverably();
    // The three answers capture, in order, the messages for pressing with no run chosen, with no
    // file chosen, and for a run without a registry backup.
    std::vector<std::string> answers(3);
    testing::WhileModal([&] {
        HWND window = FindOwnedWindow(owner_, kRestoreWindowClass);
        ASSERT_NE(window, nullptr);
        testing::AnswerNextMessageBox(IDOK, answers[0]);
        Press(window, kRestoreRunButton);
        HWND runs = GetDlgItem(window, kRestoreRuns);
        Select(runs, OwnRow(runs));
        testing::AnswerNextMessageBox(IDOK, answers[1]);
        Press(window, kRestoreSelectedButton);
        testing::AnswerNextMessageBox(IDOK, answers[2]);
        Press(window, kRestoreRegistryButton);
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    ShowRestoreWindow(owner_, core_);
    EXPECT_EQ(answers, (std::vector<std::string>{"请先在上面的列表中选择一次清理。",
                                                 "请先在下面的列表中选择要恢复的文件。",
                                                 "这次清理没有删除注册表项，没有注册表备份。"}));
    // None of these presses restored anything.
    EXPECT_FALSE(FileExists(folder_ / "work\\a.log"));
}

// "导入注册表备份" asks, then imports the run's .reg file with reg.exe.
TEST_F(RestoreWindowTest, ImportsTheRunsRegistryBackupAfterAsking) {
    RunRecoverably();
    // The key name holds the process ID so separate test processes do not share it under
    // HKEY_CURRENT_USER.
    const std::wstring key = L"Software\\ZcTest\\RestoreWindow-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring text = L"[HKEY_CURRENT_USER\\" + key + L"]\r\n\"Value\"=\"back\"\r\n\r\n";
    const std::string backupStart = core_.PathOf(paths::kLogDir) + "\\" + runName_;
    // The backup is written next to the run's record, under the run's name with ".reg" and with
    // the machine ending, where the window looks for it.
    RegBackupFile backup(ToWide(backupStart + ".reg"), ToWide(backupStart + kMachineBackupEnding));
    // Each wide character is copied straight into a char16_t, which keeps this plain text
    // unchanged.
    ASSERT_TRUE(backup.Append(winapp2::RegistryRoot::CurrentUser, std::u16string(text.begin(), text.end())));
    std::vector<std::string> answers;
    // The first round answers No, after which the key must not exist; the second answers Yes and
    // then OK to the message that follows.
    for (const int answer : {IDNO, IDYES}) {
        testing::WhileModal([&, answer] {
            HWND window = FindOwnedWindow(owner_, kRestoreWindowClass);
            ASSERT_NE(window, nullptr);
            HWND runs = GetDlgItem(window, kRestoreRuns);
            Select(runs, OwnRow(runs));
            testing::AnswerNextMessageBoxes(
                answer == IDYES ? std::vector<int>{IDYES, IDOK} : std::vector<int>{IDNO}, answers);
            Press(window, kRestoreRegistryButton);
            SendMessageW(window, WM_CLOSE, 0, 0);
        });
        ShowRestoreWindow(owner_, core_);
        HKEY opened = nullptr;
        const bool imported =
            RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) == ERROR_SUCCESS;
        EXPECT_EQ(imported, answer == IDYES);
        if (imported) {
            wchar_t value[16] = {};
            // RegQueryValueExW takes the buffer size in bytes, here 16 wide characters.
            DWORD size = sizeof(value);
            EXPECT_EQ(
                RegQueryValueExW(opened, L"Value", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
                ERROR_SUCCESS);
            EXPECT_STREQ(value, L"back");
            RegCloseKey(opened);
        }
    }
    // Removes the imported key so later runs start without it.
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    // Three texts were seen: the question in each round and the closing message after the import.
    ASSERT_EQ(answers.size(), 3u);
    // rfind with position 0 only tests whether the text starts with this prefix.
    EXPECT_EQ(answers[0].rfind("将把这次清理删除的注册表项和值导入注册表：", 0), 0u) << answers[0];
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(answers[2], "已导入注册表备份。");
}

} // namespace
} // namespace zc
