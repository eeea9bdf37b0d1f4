// Recoverable runs on real files under Wine: restoring runs and single
// files, and freeing runs by age (the access lists of the quarantine's
// folders are tested in quarantine_access_test.cpp).
#include "cleaner/engine/quarantine_folders.h"
#include "cleaner/engine/quarantine_runs.h"
#include "cleaner/engine/recoverable_cleaning.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/script/file_tree.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zc {
namespace {

using Names = std::vector<std::string>;

// FILETIME counts 100-nanosecond ticks, so one day is 86,400 seconds × 10,000,000 =
// 864,000,000,000 ticks; the tests move file and folder times by whole days with it.
constexpr std::uint64_t kDay = 864000000000ull;

// Each call gives a new name made of the process id and a per-process counter, such as
// "test-<pid>-1" and then "test-<pid>-2", so fixtures in this process and in other test processes
// on the same volume get different runs.
std::string UniqueRunName() {
    static int counter = 0;
    return "test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

// The first three characters of a drive-letter path, such as "C:\\" from "C:\\tmp\\x", are the
// volume whose quarantine runs are listed.
std::wstring VolumeOf(const std::string& path) {
    return ToWide(path.substr(0, 3));
}

// Splits the 64-bit tick count into FILETIME's low and high 32-bit halves; Ticks joins them again,
// so Ticks(AsFileTime(t)) equals t.
FILETIME AsFileTime(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::uint64_t Ticks(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Asks only for write-attributes access; FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder,
// which the purge test does to age a run's folder, and the null last-access pointer leaves that
// time as it is.
void SetTimes(const std::wstring& path, std::uint64_t created, std::uint64_t written, bool folder = false) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const FILETIME creation = AsFileTime(created);
    const FILETIME write = AsFileTime(written);
    EXPECT_TRUE(SetFileTime(file, &creation, nullptr, &write));
    CloseHandle(file);
}

// Bytes and both times are compared together, so a restore that keeps the content but loses a time
// still fails.
struct FileState {
    std::string bytes;
    std::uint64_t created = 0;
    std::uint64_t written = 0;
    bool operator==(const FileState& other) const {
        return bytes == other.bytes && created == other.created && written == other.written;
    }
};

// Reads back the three things MakeFiles set, the ones a restore has to keep.
FileState StateOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data);
    return {ReadFileBytes(path), Ticks(data.ftCreationTime), Ticks(data.ftLastWriteTime)};
}

class QuarantineTest : public ::testing::Test {
  protected:
    // Purges every run of this fixture whatever its age (nullopt), including a second "-b" run, so
    // runs left by a failed assertion don't pile up in the volume's quarantine.
    ~QuarantineTest() override { PurgeQuarantine(OwnRuns(), std::nullopt); }

    // Runs the script as a recoverable run named runName_.
    std::string RunRecoverably(const std::string& script) {
        // The disposal is in Clean mode but MoveTo sends each removed file into the quarantine run
        // named runName_ instead of deleting it; the folders and quarantine objects live only for
        // this call.
        const CleanerCore core(temp_ / "ZC");
        CleanerScriptHost host(core);
        CleanupReport report;
        TallyingDisposal disposal(CleanupMode::Clean, report, nullptr);
        RunQuarantineFolders folders(runName_);
        Quarantine quarantine(folders);
        disposal.MoveTo(quarantine);
        // The rule name begun here matches the "R" passed to RunRuleScript, so the moved files are
        // counted under the rule the script runs as.
        disposal.BeginRule("R");
        testing::RecordingUserInterface ui;
        RunRuleScript(host, disposal, ui, "R", script);
        // The cleanup log is empty when no line of the script reported an error.
        return ui.cleanupLog;
    }

    // Builds a script line such as "RMR <temp>\\tree" from a command and a path below the test
    // folder.
    std::string Line(const std::string& command, const std::string& relative) {
        return command + " " + (temp_ / relative);
    }

    // rfind(baseName_, 0) is a prefix test, so runs named baseName_ and baseName_ + "-b" are kept
    // and all others on the volume are dropped.
    std::vector<QuarantineRun> OwnRuns() const {
        std::vector<QuarantineRun> runs = ListQuarantineRuns({VolumeOf(temp_.Path())});
        runs.erase(
            std::remove_if(runs.begin(), runs.end(),
                           [this](const QuarantineRun& run) { return run.name.rfind(baseName_, 0) != 0; }),
            runs.end());
        return runs;
    }

    // Records a failure unless exactly one own run exists; on none it returns an empty run so the
    // caller fails on its fields instead of reading past the end.
    QuarantineRun OwnRun() const {
        const std::vector<QuarantineRun> runs = OwnRuns();
        EXPECT_EQ(runs.size(), 1u);
        return runs.empty() ? QuarantineRun{} : runs.front();
    }

    // Files with distinct content and times.
    std::vector<FileState> MakeFiles(const Names& relatives) {
        std::vector<FileState> states;
        for (std::size_t i = 0; i < relatives.size(); ++i) {
            const std::string path = temp_ / relatives[i];
            // Creates each parent folder in order, one per backslash: for "tree\\sub\\deep\\c.dat"
            // it makes "tree", then "tree\\sub", then "tree\\sub\\deep".
            for (std::size_t slash = relatives[i].find('\\'); slash != std::string::npos;
                 slash = relatives[i].find('\\', slash + 1)) {
                CreateOneDirectory(temp_ / relatives[i].substr(0, slash));
            }
            // Each file gets 100 more 'x' characters than the one before, so sizes differ and a
            // file restored in another's place shows up.
            EXPECT_TRUE(WriteFileBytes(path, "content of " + relatives[i] + std::string(i * 100, 'x')));
            // Creation and write times start from two fixed tick counts and step one day per
            // index, so no two files share times.
            SetTimes(ToWide(path), 130000000000000000ull + i * kDay, 131000000000000000ull + i * kDay);
            states.push_back(StateOf(path));
        }
        return states;
    }

    testing::TempFolder temp_;
    // Every run of the test begins with the base name; the next is named runName_.
    const std::string baseName_ = UniqueRunName();
    // Changing runName_ before RunRecoverably starts another run that still begins with baseName_,
    // as the purge test does with "-b".
    std::string runName_ = baseName_;
};

TEST_F(QuarantineTest, ARestoredRunGivesBackEveryFileByteForByteWithItsTimes) {
    const Names files = {"tree\\a.log", "tree\\sub\\b.tmp", "tree\\sub\\deep\\c.dat", "flat\\d.log",
                         "one.txt"};
    const std::vector<FileState> before = MakeFiles(files);
    const std::string log = RunRecoverably(Line("RMR", "tree") + "\r\n" + Line("RML", "flat") +
                                           " *.log False\r\n" + Line("RMF", "one.txt"));
    EXPECT_EQ(log, "");
    for (const std::string& file : files) {
        EXPECT_FALSE(FileExists(temp_ / file)) << file;
    }
    // The folders the run emptied are removed just as in a deleting run.
    EXPECT_FALSE(IsDirectory(temp_ / "tree")) << "the emptied folders go as in a deleting run";

    const QuarantineRun run = OwnRun();
    EXPECT_EQ(run.held.size(), files.size());
    // Comparing original and restoredAs checks that each file went back to its own path rather
    // than a numbered one.
    for (const RestoredFile& restored : RestoreFiles(run)) {
        EXPECT_EQ(ToGbk(PlainPath(restored.original)), ToGbk(restored.restoredAs)) << "back in its place";
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(StateOf(temp_ / files[i]), before[i]) << files[i];
    }
    EXPECT_TRUE(OwnRuns().empty()) << "a run with nothing left in it is removed";
}

TEST_F(QuarantineTest, ATakenPlaceGetsTheFileBesideItWithANumberAndNothingIsOverwritten) {
    const std::vector<FileState> moved = MakeFiles({"t\\a.txt", "t\\noext", "t\\dir.x\\b.txt"});
    // After the run, fresh files take a.txt, a (1).txt and noext, while dir.x stays gone.
    RunRecoverably(Line("RMR", "t"));
    // Taken again since: a.txt, a (1).txt and noext; dir.x is gone and is made again.
    testing::MakeTree(temp_.Path(), {"t\\a.txt", "t\\a (1).txt", "t\\noext"});

    RestoreFiles(OwnRun());
    const struct {
        const char* path;
        std::string bytes;
    } expected[] = {
        {"t\\a.txt", "data"}, {"t\\a (1).txt", "data"},         {"t\\a (2).txt", moved[0].bytes},
        {"t\\noext", "data"}, {"t\\noext (1)", moved[1].bytes}, {"t\\dir.x\\b.txt", moved[2].bytes},
    };
    for (const auto& file : expected) {
        EXPECT_EQ(ReadFileBytes(temp_ / file.path), file.bytes) << file.path;
    }
    // The numbered copy keeps the moved file's original times as well as its bytes.
    EXPECT_EQ(StateOf(temp_ / "t\\a (2).txt"), moved[0]);
}

TEST_F(QuarantineTest, SelectedFilesAreRestoredAloneAndTheRestStaysRestorable) {
    const std::vector<FileState> before = MakeFiles({"s\\one.txt", "s\\two.txt", "s\\three.txt"});
    RunRecoverably(Line("RML", "s") + " *.txt False");

    // Named as the user sees the path, in another letter case.
    std::wstring named = ToWide(temp_ / "s\\TWO.txt");
    // Only the named file is restored although its name differs in letter case from the held path.
    const std::vector<RestoredFile> restored = RestoreFiles(OwnRun(), {FileName(named.begin(), named.end())});
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(StateOf(temp_ / "s\\two.txt"), before[1]);
    EXPECT_FALSE(FileExists(temp_ / "s\\one.txt"));
    // The two files not named stay held in the same run.
    EXPECT_EQ(OwnRun().held.size(), 2u);

    RestoreFiles(OwnRun());
    EXPECT_EQ(StateOf(temp_ / "s\\one.txt"), before[0]);
    EXPECT_EQ(StateOf(temp_ / "s\\three.txt"), before[2]);
    // The last restore leaves the run empty, so it is removed.
    EXPECT_TRUE(OwnRuns().empty());
}

TEST_F(QuarantineTest, APurgeFreesTheRunsOlderThanTheDaysOrAll) {
    MakeFiles({"old\\a.txt", "new\\b.txt"});
    RunRecoverably(Line("RMR", "old"));
    const QuarantineRun old = OwnRun();
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // Sets the first run's folder back eight days, which is past the seven-day limit used below.
    SetTimes(old.folder, Ticks(now) - 8 * kDay, Ticks(now) - 8 * kDay, true);
    runName_ = baseName_ + "-b";
    RunRecoverably(Line("RMR", "new"));
    ASSERT_EQ(OwnRuns().size(), 2u);

    // With a limit of seven days only the aged run is freed, and the return value is the number of
    // runs freed.
    EXPECT_EQ(PurgeQuarantine(OwnRuns(), 7), 1);
    ASSERT_EQ(OwnRuns().size(), 1u);
    EXPECT_EQ(OwnRuns().front().name, baseName_ + "-b");
    // Without a limit every remaining run is freed whatever its age.
    EXPECT_EQ(PurgeQuarantine(OwnRuns(), std::nullopt), 1);
    EXPECT_TRUE(OwnRuns().empty());
    // Freed files are discarded, not given back.
    EXPECT_FALSE(FileExists(temp_ / "old\\a.txt"));
}

TEST_F(QuarantineTest, ARunKilledHalfWayLeavesAQuarantineThatRestoresEveryMovedFile) {
    Names files;
    for (int i = 0; i < 200; ++i) {
        // 200 files spread over seven folders by i % 7, e.g. f15.bin goes into k\\d1.
        files.push_back("k\\d" + std::to_string(i % 7) + "\\f" + std::to_string(i) + ".bin");
    }
    const std::vector<FileState> before = MakeFiles(files);
    // The child (see quarantine_child) gets the folder and this fixture's run name, so its moves
    // land in a run that OwnRuns finds.
    std::wstring command =
        L"\"" + ToWide(ZC_QUARANTINE_CHILD) + L"\" \"" + ToWide(temp_ / "k") + L"\" " + ToWide(runName_);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &child));
    // Polls every 10 ms, up to 3000 times, until the run exists and holds 40 files;
    // OwnRuns().empty() is checked first because OwnRun records a failure when there is no run.
    for (int wait = 0; wait < 3000 && (OwnRuns().empty() || OwnRun().held.size() < 40); ++wait) {
        Sleep(10);
    }
    // Waiting for the killed process lets its handles close before the run is read and restored.
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);

    const QuarantineRun run = OwnRun();
    EXPECT_GE(run.held.size(), 40u);
    // At least 40 but fewer than 200 files held shows the child was stopped part way through.
    EXPECT_LT(run.held.size(), files.size()) << "killed before the end";
    RestoreFiles(run);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Every file matches: moved ones come back from the run and unmoved ones never left their
        // place.
        EXPECT_EQ(StateOf(temp_ / files[i]), before[i]) << files[i];
    }
}

TEST_F(QuarantineTest, NoRuleReachesTheQuarantine) {
    MakeFiles({"q\\a.txt"});
    RunRecoverably(Line("RMR", "q"));
    const QuarantineRun run = OwnRun();
    const std::string folder = ToGbk(run.folder);
    // user is the run folder's parent; the last script targets the parent of that folder in turn.
    const std::string user = folder.substr(0, folder.rfind('\\'));
    const CleanerCore core(temp_ / "ZC");
    CleanerScriptHost host(core);
    // Every command form aims at the quarantine: the run folder, a held file, its manifest and two
    // of the folders above it.
    for (const std::string& script :
         {"RMR " + folder, "RMR " + user, "RML " + folder + " *.* True", "RML " + folder + " *.txt False",
          "RMF " + folder + "\\1", "RMF " + folder + "\\manifest.txt",
          "RMR " + user.substr(0, user.rfind('\\'))}) {
        SCOPED_TRACE(script);
        testing::RecordingUserInterface ui;
        // No disposal is passed here, so the run is a plain deleting run with no quarantine.
        RunRuleScript(host, ui, "R", script);
        // Each line has to be refused in the log while the run still holds its one file and its
        // manifest.
        EXPECT_NE(ui.cleanupLog.find("已拒绝删除"), std::string::npos) << ui.cleanupLog;
        EXPECT_EQ(OwnRun().held.size(), 1u);
        EXPECT_TRUE(FileExists(folder + "\\manifest.txt"));
    }
}

TEST(RecoverableCleaning, ARuleLineSaysWhatMovedAndWhatStayedForWantOfAQuarantine) {
    const RecoverableCleaning cleaning("unused", 14);
    // 1234 files print as "1,234", 3 × 1024 × 1024 bytes print as "3.0 MB", and the 14 days come
    // from the constructor.
    EXPECT_EQ(cleaning.RuleLine({"Sweep", 1234, 3 * 1024 * 1024, 0}),
              "[系统状态]规则  Sweep 已移入隔离区 1,234 个文件（3.0 MB），14 天后释放\r\n");
    // A nonzero fifth field adds a second line for files kept because no quarantine could be set
    // up on their disk; zero bytes print with the byte unit.
    EXPECT_EQ(cleaning.RuleLine({"Sweep", 0, 0, 0, 2}),
              "[系统状态]规则  Sweep 已移入隔离区 0 个文件（0 字节），14 天后释放\r\n"
              "[系统状态]规则  Sweep 有 2 个文件所在的磁盘无法建立隔离区，已保留未删除\r\n");
    RuleTally foreign{"Sweep", 1, 10, 0, 2};
    // A nonzero keptForForeignQuarantine adds a third line after the other two.
    foreign.keptForForeignQuarantine = 3;
    EXPECT_EQ(
        cleaning.RuleLine(foreign),
        "[系统状态]规则  Sweep 已移入隔离区 1 个文件（10 字节），14 天后释放\r\n"
        "[系统状态]规则  Sweep 有 2 个文件所在的磁盘无法建立隔离区，已保留未删除\r\n"
        "[系统状态]规则  Sweep 有 3 个文件所在磁盘的隔离区文件夹是链接或不属于当前用户，已保留未删除\r\n");
}

TEST(RecoverableCleaning, TheRulesOfARunAreReadBackFromItsRecord) {
    const RecoverableCleaning cleaning("unused", 7);
    const std::string record =
        "[系统状态]执行规则  浏览器 缓存...\r\n" + cleaning.RuleLine({"浏览器 缓存", 3, 30, 0}) +
        cleaning.RuleLine({"Temp", 0, 0, 1}) + "[系统状态]规则  假的 已移入隔离区\r\n" +
        cleaning.RuleLine({"浏览器 缓存", 1, 1, 0}) + "C:\\x\\规则  Y 已移入隔离区 1\t1\r\n";
    // Names are read only from whole lines as RuleLine writes them, once each in order of first
    // appearance: "浏览器 缓存" appears twice but is listed once, its space survives, "Temp" counts
    // with zero files, and the cut-short line and the line beginning with a path add nothing.
    EXPECT_EQ(RulesMovedInRecord(record), (std::vector<std::string>{"浏览器 缓存", "Temp"}));
    EXPECT_TRUE(RulesMovedInRecord("").empty());
}

} // namespace
} // namespace zc
