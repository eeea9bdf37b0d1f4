// The deletion guard against the in-memory machine: hostile targets delete
// nothing and are reported; well-formed ones delete exactly what they name.
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/script_interpreter.h"
#include "common/folded_names.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/script_lines/hostile_targets.h"
#include "tests/support/recording_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::MemoryScriptHost;
using Names = std::vector<std::string>;

void BuildSandbox(MemoryScriptHost& host) {
    for (const std::string& file : testing::SandboxFiles()) {
        ASSERT_TRUE(host.files.AddFile("S:\\" + file)) << file;
    }
    ASSERT_TRUE(host.files.SetCurrentDirectory("S:\\"));
    for (const char* folder : {"S:\\prog", "S:\\prog\\Bin", "S:\\prog\\Rules"}) {
        host.protectedFolders.push_back(folder);
    }
    host.offLimits = {"S:\\prog\\Bin", "S:\\prog\\Rules"};
    host.neverSwept = {"S:\\prog"};
}

// The sandbox files that are gone, as the table names them.
Names GoneFiles(const MemoryScriptHost& host) {
    std::set<std::string> present;
    // Both sides are compared case-folded, so a host path stored in another case still counts as
    // present.
    for (const std::string& path : host.files.Paths()) {
        present.insert(FoldCase(path));
    }
    // The result follows the order of SandboxFiles, so a target's gone list must name its files in
    // that same order.
    Names gone;
    for (const std::string& file : testing::SandboxFiles()) {
        if (present.count(FoldCase("S:\\" + file)) == 0) {
            gone.push_back(file);
        }
    }
    return gone;
}

std::string RunScript(MemoryScriptHost& host, const std::string& script) {
    testing::RecordingUserInterface ui;
    // The rule is named R, the name that RefusalLine puts into its expected line.
    RunRuleScript(host, ui, "R", script);
    return ui.cleanupLog;
}

TEST(DeletionGuard, HostileTargetsDeleteNothingAndWellFormedOnesOnlyWhatTheyName) {
    for (const testing::HostileTarget& target : testing::HostileTargets()) {
        const std::string line = testing::OnDrive(target.line, "S:");
        SCOPED_TRACE(line);
        // Each target gets a fresh host, so what one line deletes cannot change the next.
        MemoryScriptHost host;
        BuildSandbox(host);
        const std::string refused = testing::OnDrive(target.refusedPath, "S:");
        EXPECT_EQ(RunScript(host, line), refused.empty() ? "" : testing::RefusalLine(refused));
        EXPECT_EQ(GoneFiles(host), target.gone);
    }
}

// The analysis of each line refuses what the run refuses and counts exactly
// the files that the run deletes, while nothing is removed.
TEST(DeletionGuard, AnalysisCountsWhatTheRunDeletesAndRemovesNothing) {
    for (const testing::HostileTarget& target : testing::HostileTargets()) {
        const std::string line = testing::OnDrive(target.line, "S:");
        SCOPED_TRACE(line);
        MemoryScriptHost host;
        BuildSandbox(host);
        CleanupReport report;
        TallyingDisposal analysis(CleanupMode::Analyse, report, nullptr);
        // BeginRule runs before the script so that report.rules.at(0) exists for the count below.
        analysis.BeginRule("R");
        testing::RecordingUserInterface ui;
        RunRuleScript(host, analysis, ui, "R", line);

        const std::string refused = testing::OnDrive(target.refusedPath, "S:");
        EXPECT_EQ(ui.cleanupLog, refused.empty() ? "" : testing::RefusalLine(refused));
        EXPECT_TRUE(host.files.Removals().empty());
        Names counted;
        for (const RemovedFile& file : report.files) {
            // EntryPath gives the stored spelling of the counted path. A path with no entry
            // becomes a "missing" text that cannot equal a table name, and substr(3) drops the
            // drive and its backslash.
            const std::string canonical = host.files.EntryPath(file.path).value_or("missing " + file.path);
            counted.push_back(canonical.substr(3)); // without "S:\"
        }
        Names gone = target.gone;
        // Both sides are sorted, since the analysis may count files in a different order from the
        // table.
        std::sort(counted.begin(), counted.end());
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(counted, gone);
        EXPECT_EQ(report.rules.at(0).files, gone.size());
    }
}

TEST(DeletionGuard, ProtectedFoldersAreFoundThroughShortNamesLinksAndCase) {
    const struct {
        const char* line;
        bool refused;
    } cases[] = {
        {"RMR C:\\Windows", true},
        {"RMR c:\\WINDOWS\\system32\\", true},
        {"RMR C:\\Windows\\System32\\..\\System32", true},
        {"RML C:\\Users\\tester\\AppData *.* True", true},
        {"RML C:\\Users *.* True", true},
        {"RMR C:\\PROGRA~1", true},
        {"RMR S:\\MYPROG~1", true},
        {"RMR S:\\My Program\\bin", true},
        {"RML S:\\data\\toprog *.* True", true},
        {"RML S:\\data\\toroot *.* True", true},
        {"RML S:\\data\\toprog\\.. *.* True", false},
        // Inside protected folders, and links removed as links, stay allowed.
        {"RMR C:\\Users\\tester\\AppData\\Local\\Temp", false},
        {"RMR S:\\MYPROG~1\\Cache", false},
        {"RMR S:\\data\\toprog", false},
        {"RML C:\\Windows\\Temp *.tmp True", false},
        {"RML C:\\Windows *.log False", false},
    };
    // Each case gets a new host with toprog linked to S:\My Program, toroot linked to S:\, and My
    // Program and its Bin protected. Refusals must therefore be found through short names, links,
    // .. and case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MemoryScriptHost host;
        for (const char* file :
             {"C:\\Windows\\System32\\k.dll", "C:\\Windows\\Temp\\w.tmp", "C:\\Windows\\w.log",
              "C:\\Users\\tester\\AppData\\Local\\Temp\\t.tmp", "C:\\Program Files\\app\\a.exe",
              "S:\\My Program\\Bin\\c.zcd", "S:\\My Program\\Cache\\x.tmp", "S:\\data\\d.txt"}) {
            ASSERT_TRUE(host.files.AddFile(file)) << file;
        }
        ASSERT_TRUE(host.files.AddLink("S:\\data\\toprog", "S:\\My Program"));
        ASSERT_TRUE(host.files.AddLink("S:\\data\\toroot", "S:\\"));
        host.protectedFolders.push_back("S:\\My Program");
        host.protectedFolders.push_back("S:\\My Program\\Bin");
        const std::string log = RunScript(host, c.line);
        // A case counts as refused by the refusal phrase in the log. An allowed case must remove
        // something, so each allowed line names at least one existing file.
        EXPECT_EQ(log.find("已拒绝删除") != std::string::npos, c.refused) << log;
        if (c.refused) {
            EXPECT_TRUE(host.files.Removals().empty());
        } else {
            EXPECT_FALSE(host.files.Removals().empty());
        }
    }
}

TEST(DeletionGuard, EveryRefusalIsReportedOnItsOwnLineAndTheScriptGoesOn) {
    MemoryScriptHost host;
    BuildSandbox(host);
    const std::string log =
        RunScript(host, "RMR %%dir%%\\Temp\r\nECHO next\r\nRML S:\\ *.* True\r\nRMR S:\\Temp");
    EXPECT_EQ(log, testing::RefusalLine("\\Temp", 1) + "[INFO][R]next\r\n" + testing::RefusalLine("S:\\", 3));
    EXPECT_EQ(GoneFiles(host), Names{"Temp\\t.tmp"});
}

} // namespace
} // namespace zc
