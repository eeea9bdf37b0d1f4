// Runs and analyses of scripts against the in-memory machine: what an
// analysis counts, and where a stopped run ends.
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/engine/unremoved_lines.h"
#include "cleaner/script/script_interpreter.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::MemoryScriptHost;
using Names = std::vector<std::string>;

// Sets the stop flag once a given number of files has been deleted, as a
// click on "停止" would in the middle of a walk.
class StoppingFiles : public testing::MemoryFiles {
  public:
    // left_ counts down the successful file deletions still allowed before the stop flag is
    // raised.
    StoppingFiles(std::atomic<bool>& stop, int deletionsBeforeStop)
        : stop_(stop), left_(deletionsBeforeStop) {}
    // A single file deleted out of a listed folder counts toward the stop.
    bool RemoveChildFile(Handle directory, const TreeEntry& entry, bool evenReadOnly) override {
        return Counted(MemoryFiles::RemoveChildFile(directory, entry, evenReadOnly));
    }
    bool RemoveOpened(Handle handle) override {
        const bool removed = MemoryFiles::RemoveOpened(handle);
        // RemoveOpened also removes folders, so it counts only when the removal it just recorded
        // is a file.
        return removed && Removals().back().kind == testing::Removal::Kind::File ? Counted(removed) : removed;
    }

  private:
    // Failed deletions are not counted. The flag is set on the success that takes left_ to zero;
    // with 3, it is set on the third.
    bool Counted(bool deleted) {
        if (deleted && --left_ == 0) {
            stop_ = true;
        }
        return deleted;
    }

    std::atomic<bool>& stop_;
    int left_;
};

class StoppingHost : public MemoryScriptHost {
  public:
    // Tree returns the stopping files, so files must be added to stopping rather than to the base
    // files, which the script would never see.
    StoppingHost(std::atomic<bool>& stop, int deletionsBeforeStop) : stopping(stop, deletionsBeforeStop) {}
    FileTree& Tree() override { return stopping; }
    StoppingFiles stopping;
};

// A failing ASSERT returns only from this helper; the calling test goes on.
void AddFiles(testing::MemoryFiles& files, const Names& paths) {
    for (const std::string& path : paths) {
        ASSERT_TRUE(files.AddFile(path)) << path;
    }
}

// Rule A's recursive mask counts a.log, old.log and sub\c.log. Its next two lines name files
// already counted, and gone.log is missing, so A has three. Rule B's RMR adds only b.tmp.
// locked.log is read-only and never counted.
TEST(TallyingDisposal, AnAnalysisCountsEachFileOnceAndLeavesEverythingInPlace) {
    MemoryScriptHost host;
    AddFiles(host.files, {"C:\\t\\a.log", "C:\\t\\b.tmp", "C:\\t\\sub\\c.log", "C:\\t\\old.log"});
    ASSERT_TRUE(host.files.AddFile("C:\\t\\locked.log", true));
    CleanupReport report;
    TallyingDisposal analysis(CleanupMode::Analyse, report, nullptr);
    analysis.BeginRule("A");
    testing::RecordingUserInterface ui;
    // The second and third lines name files that the first one counted; the
    // last names a file that is missing.
    RunRuleScript(host, analysis, ui, "A",
                  "RML C:\\t *.log True\r\nRMF C:\\t\\a.log\r\nRMR C:\\t\\sub\r\nRMF C:\\t\\gone.log");
    analysis.BeginRule("B");
    RunRuleScript(host, analysis, ui, "B", "RMR C:\\t");

    Names counted;
    for (const RemovedFile& file : report.files) {
        counted.push_back(report.rules[file.rule].name + " " + file.path);
    }
    // A read-only file is not counted: the run leaves it.
    EXPECT_EQ(counted,
              (Names{"A C:\\t\\a.log", "A C:\\t\\old.log", "A C:\\t\\sub\\c.log", "B C:\\t\\b.tmp"}));
    EXPECT_EQ(report.rules[0].files, 3u);
    EXPECT_EQ(report.rules[1].files, 1u);
    // As the run would, B's tree stays for the read-only file in it.
    EXPECT_EQ(ui.cleanupLog, "[ERROR]执行规则  B时，针对文件的处理发生了异常回调，此位于脚本行：1\r\n");
    // An analysis must not remove anything, neither files nor folders.
    EXPECT_TRUE(host.files.Removals().empty());
}

// Keeps what a run writes to its record.
class ListedRecord : public RemovalRecord {
  public:
    void AddFile(const std::string& path, std::uint64_t size) override {
        lines.push_back(path + " " + std::to_string(size));
    }
    void AddUnremovedFile(const std::string& path, std::uint64_t size, const std::string& reason) override {
        unremoved.push_back(path + " " + std::to_string(size) + " " + reason);
    }
    void AddUnreadFolder(const std::string& path, const std::string& reason) override {
        unread.push_back(path + " " + reason);
    }
    Names lines;
    Names unremoved;
    Names unread;
};

// Runs once as an analysis and once as a clean-up. In both, only a.log (10 bytes) is counted. The
// five denied files of 1024 bytes each are grouped by reason: two need admin rights (2.0 KB), two
// are in use, and one fails otherwise (1.0 KB). The analysis line for files in use shows no size.
TEST(TallyingDisposal, FilesThatCannotGoAreNamedWithTheirReasonsOnceForEachReasonAndLeftOutOfTheFigures) {
    for (const CleanupMode mode : {CleanupMode::Analyse, CleanupMode::Clean}) {
        SCOPED_TRACE(mode == CleanupMode::Analyse ? "analysis" : "run");
        MemoryScriptHost host;
        ASSERT_TRUE(host.files.AddFile("C:\\t\\a.log", false, 10));
        const struct {
            const char* path;
            RemovalFailure why;
        } denied[] = {
            {"C:\\t\\admin1.log", RemovalFailure::NeedsAdmin},
            {"C:\\t\\held.log", RemovalFailure::InUse},
            {"C:\\t\\sub\\admin2.log", RemovalFailure::NeedsAdmin},
            {"C:\\t\\odd.log", RemovalFailure::Other},
            {"C:\\t\\held.dat", RemovalFailure::InUse}, // named by RMF
        };
        for (const auto& file : denied) {
            ASSERT_TRUE(host.files.AddFile(file.path, false, 1024));
            ASSERT_TRUE(host.files.Deny(file.path, file.why));
        }
        // A read-only file stays on purpose: no failure.
        ASSERT_TRUE(host.files.AddFile("C:\\t\\ro.log", true, 5));
        // A folder that cannot be listed is no empty one.
        ASSERT_TRUE(host.files.AddFile("C:\\t\\private\\x.log", false, 7));
        // Listing C:\t\private is denied, so x.log inside it is never reached and the folder is
        // reported as unread.
        ASSERT_TRUE(host.files.Deny("C:\\t\\private", RemovalFailure::NeedsAdmin));
        CleanupReport report;
        TallyingDisposal disposal(mode, report, nullptr);
        ListedRecord record;
        disposal.RecordTo(record);
        disposal.BeginRule("A");
        testing::RecordingUserInterface ui;
        RunRuleScript(host, disposal, ui, "A", "RML C:\\t *.log True\r\nRMF C:\\t\\held.dat");

        EXPECT_EQ(report.rules[0].files, 1u);
        EXPECT_EQ(report.rules[0].bytes, 10u);
        ASSERT_EQ(report.unremoved.size(), 5u);
        const bool analysing = mode == CleanupMode::Analyse;
        const std::string unread =
            (analysing ? "[分析]" : "[系统状态]") +
            std::string("规则  A  无法读取 1 个文件夹：拒绝访问（需要管理员权限）  C:\\t\\private\r\n");
        const Names expected =
            analysing
                ? Names{unread, "[分析]规则  A  需要管理员权限 2 个（2.0 KB）\r\n",
                        "[分析]规则  A  正在被其他程序使用 2 个\r\n",
                        "[分析]规则  A  无法删除 1 个（1.0 KB）：设备未就绪。\r\n"}
                : Names{unread,
                        "[系统状态]规则  A  未能删除 2 个文件（2.0 KB）：拒绝访问（需要管理员权限）\r\n",
                        "[系统状态]规则  A  未能删除 2 个文件（2.0 KB）：正在被其他程序使用\r\n",
                        "[系统状态]规则  A  未能删除 1 个文件（1.0 KB）：设备未就绪。\r\n"};
        EXPECT_EQ(UnremovedLines(mode, report, 0), expected);
        EXPECT_EQ(UnremovedTotalPart(mode, report), analysing ? "，5 个文件无法删除" : "，5 个文件未能删除");
        EXPECT_EQ(record.unremoved.size(), 5u);
        EXPECT_EQ(record.unread, Names{"C:\\t\\private 拒绝访问（需要管理员权限）"});
        // The unread folder and its file stay in both modes.
        EXPECT_TRUE(host.files.EntryPath("C:\\t\\private\\x.log").has_value());
        // held.log is reached only once by the recursive mask and must be recorded only once.
        EXPECT_EQ(std::count(record.unremoved.begin(), record.unremoved.end(),
                             "C:\\t\\held.log 1024 正在被其他程序使用"),
                  1);
        for (const auto& file : denied) {
            EXPECT_TRUE(host.files.EntryPath(file.path).has_value()) << file.path;
        }
        // a.log stays in an analysis and is gone after a clean-up.
        EXPECT_EQ(host.files.EntryPath("C:\\t\\a.log").has_value(), analysing);
        // RMF of a file that stays is the script's file error, as it always was.
        EXPECT_EQ(ui.cleanupLog, "[ERROR]执行规则  A时，针对文件的处理发生了异常回调，此位于脚本行：2\r\n");
    }
}

// b.tmp goes first, by RMF, and the mask then takes a.log. locked.log is read-only, so it stays
// and is never recorded.
TEST(TallyingDisposal, ARunWritesEachFileToItsRecordOnlyOnceItHasGone) {
    MemoryScriptHost host;
    AddFiles(host.files, {"C:\\t\\a.log", "C:\\t\\b.tmp"});
    ASSERT_TRUE(host.files.AddFile("C:\\t\\locked.log", true));
    CleanupReport report;
    TallyingDisposal run(CleanupMode::Clean, report, nullptr);
    ListedRecord record;
    run.RecordTo(record);
    run.BeginRule("A");
    testing::RecordingUserInterface ui;
    RunRuleScript(host, run, ui, "A", "RMF C:\\t\\b.tmp\r\nRML C:\\t *.log False");

    Names removed;
    for (const RemovedFile& file : report.files) {
        removed.push_back(file.path + " " + std::to_string(file.size));
    }
    // The record lists the same files, sizes and order as the report.
    EXPECT_EQ(record.lines, removed);
    EXPECT_EQ(record.lines.size(), 2u);
    EXPECT_EQ(record.lines.front().rfind("C:\\t\\b.tmp ", 0), 0u);
    EXPECT_TRUE(host.files.EntryPath("C:\\t\\locked.log").has_value());
}

// Each case stops after a set number of file deletions. The line that was running ends and the
// next never starts, so C:\keep.txt stays. In the third case the second RMF never runs and ECHO
// never prints, which the empty log shows.
TEST(TallyingDisposal, AStoppedRunEndsBeforeItsNextFileAndLineAndReportsNoError) {
    const struct {
        const char* script;
        int deletionsBeforeStop;
    } cases[] = {
        {"RML C:\\t *.* True\r\nRMF C:\\keep.txt", 3},
        {"RMR C:\\t\r\nRMF C:\\keep.txt", 3},
        {"RMF C:\\t\\f0.txt\r\nRMF C:\\t\\f1.txt\r\nECHO after", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::atomic<bool> stop{false};
        StoppingHost host(stop, c.deletionsBeforeStop);
        // Four top-level files f0 to f3, and four folders d0 to d3 each holding g.txt.
        for (int i = 0; i < 4; ++i) {
            AddFiles(host.stopping,
                     {"C:\\t\\f" + std::to_string(i) + ".txt", "C:\\t\\d" + std::to_string(i) + "\\g.txt"});
        }
        AddFiles(host.stopping, {"C:\\keep.txt"});
        CleanupReport report;
        TallyingDisposal run(CleanupMode::Clean, report, &stop);
        run.BeginRule("R");
        testing::RecordingUserInterface ui;
        RunRuleScript(host, run, ui, "R", c.script);

        // Folders emptied before the stop are gone too.
        const auto& removals = host.stopping.Removals();
        // Only file removals are counted; folder removals may come on top.
        EXPECT_EQ(
            std::count_if(removals.begin(), removals.end(),
                          [](const testing::Removal& r) { return r.kind == testing::Removal::Kind::File; }),
            c.deletionsBeforeStop);
        // The report holds exactly the files deleted before the stop.
        EXPECT_EQ(report.files.size(), static_cast<std::size_t>(c.deletionsBeforeStop));
        EXPECT_TRUE(host.stopping.EntryPath("C:\\keep.txt").has_value());
        EXPECT_TRUE(host.stopping.EntryPath("C:\\t").has_value());
        // A stop is not an error, so nothing at all is logged.
        EXPECT_EQ(ui.cleanupLog, "");
    }
}

} // namespace
} // namespace zc
