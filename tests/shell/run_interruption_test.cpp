// A run of the real program cut off in the middle: by the session ending,
// which stops it and closes its record first, or by the process being
// killed, which still leaves a record of what went until then.
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/main_window.h"
#include "cleaner/store/cleaner_core.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "tests/script/rule_installer.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/record_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

constexpr int kTreeFiles = 100;

// The program with one rule, Sweep, which ends deleting last.tmp.
class RunInterruptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core_.CreateLayout();
        exe_ = folder_ / "Zephon Cleaner.exe";
        ASSERT_TRUE(CopyOneFile(testing::WindowsPathOfUnixPath(ZC_CLEANER_EXE), exe_));
    }

    void InstallSweep(const std::string& start) const {
        testing::InstallRule(core_, "Sweep", start + "RMF " + (sandbox_ / "last.tmp"));
    }
    // Sweep removes a tree, then writes many lines (the run is in those when
    // it is cut off).
    void InstallLongSweep() const {
        std::string script = "RMR " + (sandbox_ / "tree") + "\r\n";
        for (int i = 0; i < 20000; ++i) {
            script += "ECHO busy\r\n";
        }
        InstallSweep(script);
    }

    void FillSandbox() const {
        CreateOneDirectory(sandbox_ / "tree");
        for (int i = 0; i < kTreeFiles; ++i) {
            WriteFileBytes(sandbox_ / ("tree\\f" + std::to_string(i) + ".tmp"), "12345");
        }
        WriteFileBytes(sandbox_ / "last.tmp", "last");
    }

    // Starts a run and returns once the tree is gone and the run is in its lines.
    void RunUntilTheTreeIsGone(HWND window) const {
        FillSandbox();
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(ids::kRunCleanup, BN_CLICKED), 0);
        ASSERT_TRUE(testing::WaitUntil([this] { return !IsDirectory(sandbox_ / "tree"); }));
    }

    // The only record in Bin\Log, which is then deleted.
    std::string TakeRecord() const {
        const std::string logs = core_.PathOf(paths::kLogDir);
        const std::vector<std::string> records = testing::NamesIn(logs);
        EXPECT_EQ(records.size(), 1u);
        if (records.size() != 1) {
            return "";
        }
        const std::string record = ReadFileBytes(logs + "\\" + records[0]);
        EXPECT_TRUE(DeleteOneFile(logs + "\\" + records[0])) << "the record is still open";
        return record;
    }

    static void ExpectTheTreeFiles(const testing::RecordText& record) {
        EXPECT_EQ(record.files.size(), static_cast<std::size_t>(kTreeFiles));
        for (const std::string& file : record.files) {
            EXPECT_NE(file.find("\\tree\\f"), std::string::npos) << file;
            EXPECT_EQ(file.substr(file.size() - 2), "\t5") << file;
        }
    }

    testing::TempFolder folder_;
    testing::TempFolder sandbox_;
    CleanerCore core_{folder_.Path()};
    std::string exe_;
};

// Either message alone stops the run; when it returns, the record is complete and closed.
TEST_F(RunInterruptionTest, TheSessionEndingStopsTheRunAndClosesItsRecord) {
    InstallLongSweep();
    testing::RunningProgram program(exe_, folder_.Path());
    HWND window = program.WaitForWindow(kMainWindowClass);
    ASSERT_NE(window, nullptr);
    HWND status = GetDlgItem(window, ids::kStatusBar);
    ASSERT_TRUE(testing::WaitUntil([&] { return testing::TextOf(status) == "[系统状态]待命Ing..."; }));
    const struct {
        UINT message;
        WPARAM wParam;
        LRESULT answer;
    } messages[] = {{WM_QUERYENDSESSION, 0, TRUE}, {WM_ENDSESSION, TRUE, 0}};
    for (const auto& m : messages) {
        SCOPED_TRACE(m.message == WM_QUERYENDSESSION ? "WM_QUERYENDSESSION" : "WM_ENDSESSION");
        RunUntilTheTreeIsGone(window);
        DWORD_PTR answer = 12345;
        ASSERT_NE(
            SendMessageTimeoutW(window, m.message, m.wParam, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &answer),
            0);
        EXPECT_EQ(answer, static_cast<DWORD_PTR>(m.answer));

        const testing::RecordText record = testing::SplitRecord(TakeRecord());
        ExpectTheTreeFiles(record);
        const std::string end =
            "[系统状态]已停止\r\n[系统状态]本次清理共删除 100 个文件，释放 500 字节，用时 ";
        EXPECT_NE(record.pane.find(end), std::string::npos) << record.pane.substr(record.pane.size() - 300);
        const std::string closing = " 秒\r\n[INFO]已删除的文件：100 个（路径\t字节）\r\n";
        ASSERT_GT(record.pane.size(), closing.size());
        EXPECT_EQ(record.pane.substr(record.pane.size() - closing.size()), closing);
        EXPECT_TRUE(FileExists(sandbox_ / "last.tmp")) << "the run went on";
        ASSERT_TRUE(testing::WaitUntil([&] { return testing::TextOf(status) == "[系统状态]待命Ing..."; }));
    }
    ASSERT_TRUE(program.CloseAndWait(window));
}

// The session ends while the run shows a message box (a mask without "."
// closes itself after five seconds): the window answers at once and the run
// stops once the box is gone.
TEST_F(RunInterruptionTest, TheSessionEndingDuringAMessageBoxOfTheRunIsAnsweredAtOnce) {
    InstallSweep("RML " + sandbox_.Path() + " nodot False\r\nECHO after\r\n");
    WriteFileBytes(sandbox_ / "last.tmp", "last");
    testing::RunningProgram program(exe_, folder_.Path());
    HWND window = program.WaitForWindow(kMainWindowClass);
    ASSERT_NE(window, nullptr);
    HWND status = GetDlgItem(window, ids::kStatusBar);
    ASSERT_TRUE(testing::WaitUntil([&] { return testing::TextOf(status) == "[系统状态]待命Ing..."; }));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(ids::kRunCleanup, BN_CLICKED), 0);
    ASSERT_NE(program.WaitForWindow(L"#32770", 10000), nullptr);

    DWORD_PTR answer = 0;
    EXPECT_NE(
        SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 3000, &answer), 0)
        << "the window waits for the run, which waits for the window";
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    ASSERT_TRUE(testing::WaitUntil([&] { return testing::TextOf(status) == "[系统状态]待命Ing..."; }));
    EXPECT_TRUE(FileExists(sandbox_ / "last.tmp")) << "the run went on";
    const testing::RecordText record = testing::SplitRecord(TakeRecord());
    EXPECT_NE(record.pane.find("[系统状态]已停止\r\n"), std::string::npos) << record.pane;
    EXPECT_EQ(record.pane.find("[INFO][Sweep]after"), std::string::npos) << record.pane;
    ASSERT_TRUE(program.CloseAndWait(window));
}

TEST_F(RunInterruptionTest, AKilledRunLeavesARecordOfWhatItDeleted) {
    InstallLongSweep();
    testing::RunningProgram program(exe_, folder_.Path());
    HWND window = program.WaitForWindow(kMainWindowClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testing::WaitUntil(
        [&] { return testing::TextOf(GetDlgItem(window, ids::kStatusBar)) == "[系统状态]待命Ing..."; }));
    RunUntilTheTreeIsGone(window);
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, program.Id());
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(TerminateProcess(process, 9));
    CloseHandle(process);
    ASSERT_TRUE(program.WaitForExit());

    const testing::RecordText record = testing::SplitRecord(TakeRecord());
    ExpectTheTreeFiles(record);
    EXPECT_EQ(record.pane.rfind("[系统状态]执行规则  Sweep...\r\n[INFO][Sweep]busy\r\n", 0), 0u)
        << record.pane.substr(0, 200);
    EXPECT_TRUE(FileExists(sandbox_ / "last.tmp")) << "the run ended before it was killed";
}

} // namespace
} // namespace zc
