// Runs and analyses of scripts against the in-memory machine: what an
// analysis counts, and where a stopped run ends.
#include "cleaner/engine/tallying_disposal.h"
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
    StoppingFiles(std::atomic<bool>& stop, int deletionsBeforeStop)
        : stop_(stop), left_(deletionsBeforeStop) {}
    bool RemoveChildFile(Handle directory, const TreeEntry& entry, bool evenReadOnly) override {
        return Counted(MemoryFiles::RemoveChildFile(directory, entry, evenReadOnly));
    }
    bool RemoveOpened(Handle handle) override {
        const bool removed = MemoryFiles::RemoveOpened(handle);
        return removed && Removals().back().kind == testing::Removal::Kind::File ? Counted(removed) : removed;
    }

  private:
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
    StoppingHost(std::atomic<bool>& stop, int deletionsBeforeStop) : stopping(stop, deletionsBeforeStop) {}
    FileTree& Tree() override { return stopping; }
    StoppingFiles stopping;
};

void AddFiles(testing::MemoryFiles& files, const Names& paths) {
    for (const std::string& path : paths) {
        ASSERT_TRUE(files.AddFile(path)) << path;
    }
}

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
    // A read-only file is counted: the analysis cannot know that deleting it will fail.
    EXPECT_EQ(counted, (Names{"A C:\\t\\a.log", "A C:\\t\\locked.log", "A C:\\t\\old.log",
                              "A C:\\t\\sub\\c.log", "B C:\\t\\b.tmp"}));
    EXPECT_EQ(report.rules[0].files, 4u);
    EXPECT_EQ(report.rules[1].files, 1u);
    EXPECT_EQ(ui.cleanupLog, "");
    EXPECT_TRUE(host.files.Removals().empty());
}

// Keeps what a run writes to its record.
class ListedRecord : public RemovalRecord {
  public:
    void AddFile(const std::string& path, std::uint64_t size) override {
        lines.push_back(path + " " + std::to_string(size));
    }
    Names lines;
};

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
    EXPECT_EQ(record.lines, removed);
    EXPECT_EQ(record.lines.size(), 2u);
    EXPECT_EQ(record.lines.front().rfind("C:\\t\\b.tmp ", 0), 0u);
    EXPECT_TRUE(host.files.EntryPath("C:\\t\\locked.log").has_value());
}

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
        EXPECT_EQ(
            std::count_if(removals.begin(), removals.end(),
                          [](const testing::Removal& r) { return r.kind == testing::Removal::Kind::File; }),
            c.deletionsBeforeStop);
        EXPECT_EQ(report.files.size(), static_cast<std::size_t>(c.deletionsBeforeStop));
        EXPECT_TRUE(host.stopping.EntryPath("C:\\keep.txt").has_value());
        EXPECT_TRUE(host.stopping.EntryPath("C:\\t").has_value());
        EXPECT_EQ(ui.cleanupLog, "");
    }
}

} // namespace
} // namespace zc
