// The cleanup run over the registration list, seen through a recording window.
#include "cleaner/engine/run_record.h"
#include "cleaner/run/cleanup_run.h"
#include "cleaner/script/cleaner_script_host.h"
#include "platform/directory_search.h"
#include "platform/file_transfer.h"
#include "platform/gbk.h"
#include "tests/script/rule_installer.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/record_text.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include <windows.h>

namespace zc {
namespace {

using Texts = std::vector<std::string>;

// The total line starts with this prefix and ends with a run time that varies, so the tests split
// the pane at this prefix.
constexpr const char* kTotalStart = "[系统状态]本次清理共删除 ";

// The pane text before the total line, which ends in the time the run took.
std::string BeforeTotal(const std::string& pane) {
    // When the pane has no total line, find returns npos and substr returns the whole pane.
    return pane.substr(0, pane.find(kTotalStart));
}

std::string TotalLine(const std::string& pane) {
    const std::size_t at = pane.find(kTotalStart);
    // An empty string means the pane has no total line.
    return at == std::string::npos ? "" : pane.substr(at);
}

// The size argument arrives already formatted with its unit, such as "1 字节" or "3.3 KB".
std::string RuleLine(const std::string& name, const std::string& files, const std::string& size) {
    return "[系统状态]规则  " + name + " 已删除 " + files + " 个文件，释放 " + size + "\r\n";
}

// folder_ is declared before core_, and core_ before host_, so each member is built from one that
// already exists. Each test gets a fresh temp folder.
class CleanupRunTest : public ::testing::Test {
  protected:
    void SetUp() override { core_.CreateLayout(); }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    CleanerScriptHost host_{core_};
    testing::RecordingUserInterface ui_;
};

TEST_F(CleanupRunTest, RunsSwitchedOnProgramRulesInOrderAndSkipsTheOthers) {
    // GETREG with the unknown root "NOWHERE" adds no line to the pane, as the expected text below
    // shows.
    testing::InstallRule(core_, "A", "ECHO from A\r\nGETREG v NOWHERE x\r\nRMF " + (folder_ / "a.tmp"));
    testing::InstallRule(core_, "B", "ECHO from B", "System");
    testing::InstallRule(core_, "C", "ECHO from C", "Program", "true");
    testing::InstallRule(core_, "D", "ECHO from D\r\nFOO");
    WriteFileBytes(folder_ / "a.tmp", "x");
    // Deleted and empty entries between the rules write nothing.
    const std::string list = core_.PathOf(paths::kConfigList);
    // The list sets the order of the run. Blank lines and "####" write nothing. B is a System
    // rule, C was installed with "true" and is treated as switched off, and E has no installed
    // rule, so B and E give the same "ignored" line.
    core_.WriteSealedText("\r\n&&A&&\r\n####\r\n&&B&&\r\n&&C&&\r\n\r\n&&D&&\r\n&&E&&", list);

    RunCleanup(core_, ui_);

    EXPECT_EQ(
        BeforeTotal(ui_.cleanupLog),
        "[系统状态]执行规则  A...\r\n"
        "[INFO][A]from A\r\n" +
            RuleLine("A", "1", "1 字节") +
            "[系统状态]执行应用程序清理，已自动忽略规则  B!\r\n"
            "[系统状态]已自动忽略关闭的规则  C!\r\n"
            "[系统状态]执行规则  D...\r\n"
            "[INFO][D]from D\r\n"
            "[ERROR]执行规则  D时，有无法识别的脚本命令，请升级软件版本或询问作者，此位于脚本行：2\r\n" +
            RuleLine("D", "0", "0 字节") + "[系统状态]执行应用程序清理，已自动忽略规则  E!\r\n");
    EXPECT_EQ(TotalLine(ui_.cleanupLog).rfind("[系统状态]本次清理共删除 1 个文件，释放 1 字节，用时 ", 0),
              0u);
    EXPECT_FALSE(FileExists(folder_ / "a.tmp"));
    // Only A and D run, so the counter reads "/2". Its first number counts rules that run, not
    // entries in the list.
    EXPECT_EQ(ui_.statuses, (Texts{"[系统状态]正在判断规则...", "[系统状态]正在执行规则  A（1/2）...",
                                   "[系统状态]正在执行规则  D（2/2）...", "[系统状态]待命Ing..."}));
    // Each rule that runs puts its script on the clipboard. A's script is compared as
    // ReadRuleScript returns it, D's as it was installed.
    EXPECT_EQ(ui_.clipboard, (Texts{core_.ReadRuleScript("A"), "ECHO from D\r\nFOO"}));
}

// A variable stored under rule A is seen by A's ECHO but not by B's. The variable store file is
// gone once the run ends.
TEST_F(CleanupRunTest, VariablesLiveForOneRunAndBelongToTheirRule) {
    host_.StoreVariable("A", "old", "left over");
    testing::InstallRule(core_, "A", "ECHO [%%old%%]\r\nGETREG v NOWHERE x");
    testing::InstallRule(core_, "B", "ECHO [%%old%%]");
    RunCleanup(core_, ui_);
    EXPECT_EQ(BeforeTotal(ui_.cleanupLog),
              "[系统状态]执行规则  A...\r\n[INFO][A][left over]\r\n" + RuleLine("A", "0", "0 字节") +
                  "[系统状态]执行规则  B...\r\n[INFO][B][]\r\n" + RuleLine("B", "0", "0 字节"));
    EXPECT_FALSE(FileExists(core_.PathOf(paths::kVariableStore)));
}

// Each run over an empty list sets two statuses, so two runs give four. No pane text, clipboard
// entry or variable store remains.
TEST_F(CleanupRunTest, AnEmptyListOnlySetsTheStatus) {
    host_.StoreVariable("A", "v", "x");
    RunCleanup(core_, ui_);
    RunCleanup(core_, ui_);
    EXPECT_EQ(ui_.cleanupLog, "");
    EXPECT_TRUE(ui_.clipboard.empty());
    EXPECT_EQ(ui_.statuses.size(), 4u);
    EXPECT_EQ(ui_.statuses.back(), "[系统状态]待命Ing...");
    EXPECT_FALSE(FileExists(core_.PathOf(paths::kVariableStore)));
}

TEST_F(CleanupRunTest, ARuleWithoutAScriptWritesItsHeaderOnly) {
    testing::InstallRule(core_, "A", "ECHO x");
    // With Main.zcc deleted the rule still gets its header and a zero summary, and the clipboard
    // receives one empty string.
    DeleteOneFile(core_.PathOf("\\Rules\\Program\\A\\Main.zcc"));
    RunCleanup(core_, ui_);
    EXPECT_EQ(BeforeTotal(ui_.cleanupLog), "[系统状态]执行规则  A...\r\n" + RuleLine("A", "0", "0 字节"));
    EXPECT_EQ(ui_.clipboard, Texts{""});
}

TEST_F(CleanupRunTest, ALockedRuleRunsButItsScriptNeverReachesTheClipboard) {
    testing::InstallRule(core_, "Plain", "ECHO plain");
    testing::InstallRule(core_, "Locked", "ECHO secret line");
    const std::string folder = core_.PathOf("\\Rules\\Program\\Locked");
    // Main.zcc is rewritten sealed with a password that the rules file supplies as LoadPass. The
    // run can read the rule this way, but its script is left off the clipboard.
    WriteFileBytes(folder + "\\Main.zcc", SealBytes("ECHO secret line", "pa55word"));
    WriteIniValue(core_.PathOf(paths::kRules), "Locked", "LoadPass", "pa55word");

    RunCleanup(core_, ui_);

    EXPECT_NE(ui_.cleanupLog.find("[INFO][Locked]secret line\r\n"), std::string::npos) << ui_.cleanupLog;
    EXPECT_EQ(ui_.clipboard, Texts{"ECHO plain"});
}

// A sandbox of files with known sizes and a rule that names some of them.
class AnalysisAndRunTest : public CleanupRunTest {
  protected:
    void SetUp() override {
        CleanupRunTest::SetUp();
        CreateOneDirectory(folder_ / "box");
        CreateOneDirectory(folder_ / "box\\tree");
        CreateOneDirectory(folder_ / "box\\logs");
        WriteFileBytes(folder_ / "box\\one.tmp", std::string(1000, 'a'));
        WriteFileBytes(folder_ / "box\\keep.txt", "keep");
        WriteFileBytes(folder_ / "box\\tree\\t.bin", std::string(2048, 'b'));
        WriteFileBytes(folder_ / "box\\logs\\a.log", std::string(100, 'c'));
        WriteFileBytes(folder_ / "box\\logs\\b.log", std::string(200, 'd'));
        testing::InstallRule(core_, "A",
                             "ECHO looking\r\nRMF " + (folder_ / "box\\one.tmp") + "\r\nRMR " +
                                 (folder_ / "box\\tree") + "\r\nRML " + (folder_ / "box") +
                                 " *.log True\r\nRMR C:\\");
        testing::InstallRule(core_, "B", "RMF " + (folder_ / "box\\keep.txt"), "Program", "False");
    }

    // Every path of the report with its size and its rule's name, sorted:
    // the order within a folder is the file system's.
    static Texts Listed(const CleanupReport& report) {
        // Each line reads as "rule path size", for example "A <folder>\box\one.tmp 1000".
        Texts listed;
        for (const RemovedFile& file : report.files) {
            listed.push_back(report.rules[file.rule].name + " " + file.path + " " +
                             std::to_string(file.size));
        }
        std::sort(listed.begin(), listed.end());
        return listed;
    }
};

TEST_F(AnalysisAndRunTest, AnAnalysisShowsWhatTheRunThenDeletes) {
    const auto before = testing::TreeOf(folder_ / "box");
    // The options are, in order: analyse mode, no stop flag, and defaults for the rest.
    const CleanupReport analysis =
        RunCleanup(core_, ui_, {CleanupMode::Analyse, nullptr, {}, {}, nullptr, std::nullopt});

    // An analysis lists the files but leaves the tree byte-for-byte as it was.
    EXPECT_EQ(testing::TreeOf(folder_ / "box"), before);
    const Texts expected = {
        "A " + (folder_ / "box\\logs\\a.log") + " 100", "A " + (folder_ / "box\\logs\\b.log") + " 200",
        "A " + (folder_ / "box\\one.tmp") + " 1000", "A " + (folder_ / "box\\tree\\t.bin") + " 2048"};
    EXPECT_EQ(Listed(analysis), expected);
    EXPECT_EQ(ui_.cleanupLog,
              "[INFO][A]looking\r\n"
              "[ERROR]执行规则  A时，路径不完整或受保护，已拒绝删除：C:\\，此位于脚本行：5\r\n"
              "[分析]规则  A：4 个文件，3.3 KB\r\n"
              "[分析]合计：4 个文件，可释放 3.3 KB\r\n");
    EXPECT_EQ(ui_.statuses, (Texts{"[系统状态]正在判断规则...", "[系统状态]正在分析规则  A（1/1）...",
                                   "[系统状态]待命Ing..."}));
    EXPECT_TRUE(ui_.clipboard.empty());
    EXPECT_FALSE(IsDirectory(core_.PathOf(paths::kLogDir))); // an analysis keeps no record

    const CleanupReport run = RunCleanup(core_, ui_);
    EXPECT_EQ(Listed(run), expected);
    // RMR removes the whole "tree" folder, while RML removes only the matching files, so the empty
    // "logs" folder stays.
    EXPECT_EQ(testing::NamesIn(folder_ / "box"), (Texts{"keep.txt", "logs"}));
    EXPECT_EQ(TotalLine(ui_.cleanupLog).rfind("[系统状态]本次清理共删除 4 个文件，释放 3.3 KB，用时 ", 0),
              0u);
}

// A run writes one record, named by the stamp format. The record holds the pane, then a header
// line with the file count, then one "path<TAB>size" line per deleted file, in the order the
// report gives them.
TEST_F(AnalysisAndRunTest, EachRunLeavesARecordOfItsPaneWithEachFileAsItWent) {
    const CleanupReport report = RunCleanup(core_, ui_);
    EXPECT_FALSE(report.recordFailed);
    const Texts records = testing::NamesIn(core_.PathOf(paths::kLogDir));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].size(), std::string("yyyyMMdd-HHmmss.log").size());
    const std::string record = ReadFileBytes(core_.PathOf(paths::kLogDir) + "\\" + records[0]);

    const testing::RecordText split = testing::SplitRecord(record);
    EXPECT_EQ(split.pane, ui_.cleanupLog + "[INFO]已删除的文件：4 个（路径\t字节）\r\n") << record;
    Texts deleted;
    for (const RemovedFile& file : report.files) {
        deleted.push_back(file.path + "\t" + std::to_string(file.size));
    }
    EXPECT_EQ(split.files, deleted);
    EXPECT_EQ(record.find("keep.txt"), std::string::npos);
    // The files stand between the rule's first line and its figures.
    const std::size_t firstFile = record.find(folder_ / "box\\one.tmp\t1000\r\n");
    EXPECT_LT(record.find("[INFO][A]looking\r\n"), firstFile);
    EXPECT_GT(record.find("[系统状态]规则  A 已删除 4 个文件"),
              record.find(folder_ / "box\\logs\\b.log\t200\r\n"));
}

// Sets the file's last-write time to the start of 2098 plus the minutes.
void SetWriteTime(const std::string& path, int minutes) {
    // The fields are year 2098, month 1, day of week 0 and day 1, at midnight.
    SYSTEMTIME start{2098, 1, 0, 1, 0, 0, 0, 0};
    FILETIME time;
    ASSERT_TRUE(SystemTimeToFileTime(&start, &time));
    ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
    // FILETIME counts units of 100 ns, so one minute is 60 × 10^7 units.
    value.QuadPart += static_cast<ULONGLONG>(minutes) * 60 * 10000000;
    time = {value.LowPart, value.HighPart};
    HANDLE file =
        CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

// The records a clock that ran ahead left: stamped and written in 2098-2099,
// the later names written earlier. The new record, older than all of them by
// the clock, stays; of the others the 29 written last stay.
TEST_F(AnalysisAndRunTest, TheNewestRecordsByTheirWriteTimeAreKeptAndTheNewOneAlways) {
    const std::string logs = core_.PathOf(paths::kLogDir);
    CreateOneDirectory(logs);
    CreateOneDirectory(logs + "\\20000101-000000.log"); // a folder is no record
    // These are 31 records, i = 10..40, written at 100 − i minutes. The name ending in 10 has the
    // latest write time (90 minutes) and the one ending in 40 the earliest (60 minutes). Keeping
    // the 29 latest leaves 10..38.
    for (int i = 10; i < 41; ++i) {
        const std::string old = logs + "\\20990101-0000" + std::to_string(i) + ".log";
        WriteFileBytes(old, "old");
        SetWriteTime(old, 100 - i);
    }
    WriteFileBytes(logs + "\\notes.txt", "not a record");
    RunCleanup(core_, ui_);

    Texts left = testing::NamesIn(logs);
    // The count is 29 old records, the new one, the folder and notes.txt, which is 32. Sorted by
    // name, the folder comes first, then the new record (whose stamp sorts before 2099), then
    // 10..38, then notes.txt.
    ASSERT_EQ(left.size(), 32u) << "30 records, the folder and the other file";
    EXPECT_EQ(left[0], "20000101-000000.log");
    EXPECT_EQ(left[1].size(), std::string("yyyyMMdd-HHmmss.log").size());
    EXPECT_NE(left[1].rfind("2099", 0), 0u) << "the new record is gone";
    EXPECT_EQ(left[2], "20990101-000010.log");
    EXPECT_EQ(left[30], "20990101-000038.log");
    EXPECT_EQ(left[31], "notes.txt");
}

// The stamps of this second and the next ones.
Texts StampsFromNow(int seconds) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME time;
    SystemTimeToFileTime(&now, &time);
    Texts stamps;
    for (int i = 0; i < seconds; ++i) {
        ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
        value.QuadPart += static_cast<ULONGLONG>(i) * 10000000;
        const FILETIME later{value.LowPart, value.HighPart};
        SYSTEMTIME at;
        FileTimeToSystemTime(&later, &at);
        char text[32];
        std::snprintf(text, sizeof(text), "%04u%02u%02u-%02u%02u%02u", at.wYear, at.wMonth, at.wDay, at.wHour,
                      at.wMinute, at.wSecond);
        stamps.push_back(text);
    }
    return stamps;
}

TEST_F(CleanupRunTest, ARecordOfASecondAlreadyTakenGetsANumber) {
    const std::string logs = core_.PathOf(paths::kLogDir);
    CreateOneDirectory(logs);
    // Five seconds starting now are already taken, so the run's record must fall on a stamp that
    // is in use.
    const Texts stamps = StampsFromNow(5);
    for (const std::string& stamp : stamps) {
        WriteFileBytes(logs + "\\" + stamp + ".log", "taken");
    }
    RunCleanup(core_, ui_);
    Texts added;
    for (const std::string& name : testing::NamesIn(logs)) {
        // "stamp.log" is 19 characters, so only a longer name with a taken stamp is the new
        // record. Its remainder after the stamp, such as "-2.log", is its number.
        if (std::find(stamps.begin(), stamps.end(), name.substr(0, 15)) != stamps.end() && name.size() > 19) {
            added.push_back(name.substr(15));
        }
    }
    EXPECT_EQ(added, Texts{"-2.log"});
    EXPECT_EQ(testing::NamesIn(logs).size(), stamps.size() + 1);
}

// Every write to a file in the folder fails, as on a full disk.
class FailingWritesIn : public FileTransfer {
  public:
    // The object installs itself as the file transfer in use for as long as it lives. The
    // destructor clears that again, which is why the test scopes it to one run.
    explicit FailingWritesIn(std::string folder) : folder_(std::move(folder)) { UseFileTransfer(this); }
    ~FailingWritesIn() override { UseFileTransfer(nullptr); }
    bool Read(const std::string& path, void* file, char* buffer, unsigned long size,
              unsigned long& done) override {
        return WindowsFileTransfer().Read(path, file, buffer, size, done);
    }
    bool Write(const std::string& path, void* file, const char* buffer, unsigned long size,
               unsigned long& done) override {
        // The prefix match includes the backslash, so only files inside the folder fail. A path
        // that merely starts with the folder's name still goes through the normal write.
        if (path.rfind(folder_ + "\\", 0) == 0) {
            done = 0;
            return false;
        }
        return WindowsFileTransfer().Write(path, file, buffer, size, done);
    }

  private:
    std::string folder_;
};

// A record that cannot be made or written is an error of the run, said in the
// pane; the run itself goes on.
TEST_F(CleanupRunTest, ARecordThatCannotBeWrittenIsAnErrorOfTheRun) {
    const std::string logs = core_.PathOf(paths::kLogDir);
    // With a file in the folder's place, the error comes before anything else in the pane. With
    // failing writes, the error comes as the last line.
    const struct {
        const char* fault;
        bool logIsAFile;
        std::string errorStart;
        bool errorFirst; // else it comes last
    } cases[] = {
        {"a file where the folder should be", true,
         "[ERROR]无法创建本次清理的记录，删除的文件不会被记录：" + logs + "\r\n", true},
        {"writes that fail", false, "[ERROR]本次清理的记录写入失败，记录不完整：" + logs + "\\", false},
    };
    testing::InstallRule(core_, "A", "ECHO going\r\nRMF " + (folder_ / "a.tmp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        testing::RemoveTreeForTest(logs);
        if (c.logIsAFile) {
            WriteFileBytes(logs, "in the way");
        }
        WriteFileBytes(folder_ / "a.tmp", "x");
        testing::RecordingUserInterface ui;
        CleanupReport report;
        {
            FailingWritesIn failing(logs);
            report = RunCleanup(core_, ui);
        }
        EXPECT_TRUE(report.recordFailed);
        EXPECT_FALSE(FileExists(folder_ / "a.tmp"));
        const std::size_t error = ui.cleanupLog.find(c.errorStart);
        ASSERT_NE(error, std::string::npos) << ui.cleanupLog;
        // The search starts one character past the error, so any second "[ERROR]" in the pane
        // fails the test.
        EXPECT_EQ(ui.cleanupLog.find("[ERROR]", error + 1), std::string::npos) << "said once";
        if (c.errorFirst) {
            EXPECT_EQ(error, 0u);
        } else {
            // The error's line ends exactly at the end of the pane, so it is the last line.
            EXPECT_EQ(ui.cleanupLog.find("\r\n", error), ui.cleanupLog.size() - 2) << "not the last line";
        }
        // This removes the blocking file of the first case. In the second case it is a no-op
        // before the next iteration.
        DeleteOneFile(logs);
    }
}

// Stops the run when the pane shows a given line, as a click on "停止" would.
class StoppingInterface : public testing::RecordingUserInterface {
  public:
    // The stop flag is held by reference, so it has to outlive this interface.
    StoppingInterface(std::atomic<bool>& stop, std::string line) : stop_(stop), line_(std::move(line)) {}
    void AppendCleanupLog(const std::string& text) override {
        RecordingUserInterface::AppendCleanupLog(text);
        // The comparison is exact and includes the trailing "\r\n" of the pane line.
        if (text == line_) {
            stop_ = true;
        }
    }

  private:
    std::atomic<bool>& stop_;
    std::string line_;
};

TEST_F(CleanupRunTest, AStoppedRunEndsBeforeItsNextLineAndRuleAndForgetsItsVariables) {
    WriteFileBytes(folder_ / "1.tmp", "1");
    WriteFileBytes(folder_ / "2.tmp", "2");
    WriteFileBytes(folder_ / "3.tmp", "3");
    testing::InstallRule(core_, "A",
                         "RMF " + (folder_ / "1.tmp") + "\r\nECHO stop\r\nRMF " + (folder_ / "2.tmp"));
    testing::InstallRule(core_, "B", "RMF " + (folder_ / "3.tmp"));
    host_.StoreVariable("A", "v", "x");
    std::atomic<bool> stop{false};
    StoppingInterface ui(stop, "[INFO][A]stop\r\n");

    const CleanupReport report =
        RunCleanup(core_, ui, {CleanupMode::Clean, &stop, {}, {}, nullptr, std::nullopt});

    EXPECT_TRUE(report.stopped);
    EXPECT_FALSE(FileExists(folder_ / "1.tmp"));
    EXPECT_TRUE(FileExists(folder_ / "2.tmp"));
    EXPECT_TRUE(FileExists(folder_ / "3.tmp"));
    EXPECT_EQ(BeforeTotal(ui.cleanupLog), "[系统状态]执行规则  A...\r\n[INFO][A]stop\r\n" +
                                              RuleLine("A", "1", "1 字节") + "[系统状态]已停止\r\n");
    EXPECT_FALSE(FileExists(core_.PathOf(paths::kVariableStore)));
    EXPECT_EQ(ui.statuses.back(), "[系统状态]待命Ing...");
}

} // namespace
} // namespace zc
