// What the deletion walk meets inside a tree, against the in-memory machine:
// names that path reading would take for other names, links beside their
// trimmed twins, protected folders deep in a swept tree, cloud placeholders,
// names outside GBK and a tree deeper than any stack.
#include "cleaner/script/script_interpreter.h"
#include "tests/fakes/memory_script_host.h"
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

void BuildTree(MemoryScriptHost& host) {
    testing::MemoryFiles& files = host.files;
    for (const char* file :
         {"C:\\t\\a.txt", "C:\\t\\b.log", "C:\\elsewhere\\keep.txt", "C:\\t\\ZC\\Bin\\Config.zcd",
          "C:\\t\\ZC\\Rules\\r.zcd", "C:\\t\\cloud.log", "C:\\t\\online\\o.log",
          "C:\\Users\\tester\\Desktop\\d.txt", "C:\\Users\\tester\\Desktop\\e.log"}) {
        ASSERT_TRUE(files.AddFile(file)) << file;
    }
    ASSERT_TRUE(files.AddExactEntry("C:\\t", u"a.txt.", false));
    ASSERT_TRUE(files.AddExactEntry("C:\\t", u"b.log ", false));
    ASSERT_TRUE(files.AddLink("C:\\t\\x", "C:\\elsewhere"));
    ASSERT_TRUE(files.AddExactEntry("C:\\t", u"x.", true));
    ASSERT_TRUE(files.AddExactEntry("\\\\?\\C:\\t\\x.", u"in.txt", false));
    ASSERT_TRUE(files.AddExactEntry("C:\\t", u"emoji-\U0001F600.log", false));
    ASSERT_TRUE(files.MakeCloudPlaceholder("C:\\t\\cloud.log"));
    ASSERT_TRUE(files.MakeCloudPlaceholder("C:\\t\\online"));
    for (const char* folder :
         {"C:\\t\\ZC", "C:\\t\\ZC\\Bin", "C:\\t\\ZC\\Rules", "C:\\Users\\tester\\Desktop"}) {
        host.protectedFolders.push_back(folder);
    }
}

Names Gone(const Names& before, const Names& after) {
    Names gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    return gone;
}

std::string ErrorLine(const std::string& what) {
    return "[ERROR]执行规则  R时，" + what + "，此位于脚本行：1\r\n";
}

TEST(WalkHazards, EachEntryIsRemovedByTheNameItWasListedUnderAndKeptThingsAreReportedOnce) {
    const std::string keptZc = ErrorLine("受保护的文件夹不会被删除，已跳过：C:\\t\\ZC");
    const std::string keptCloud = ErrorLine("仅存于云端的文件不会被删除，已保留：C:\\t\\cloud.log");
    const struct {
        const char* line;
        Names gone;
        std::string log;
    } cases[] = {
        // The mask names "a.txt." only; "a.txt" beside it stays.
        {"RML C:\\t *.txt? False", {"C:\\t\\a.txt."}, ""},
        {"RML C:\\t *.log False", {"C:\\t\\b.log", "C:\\t\\emoji-??.log"}, keptCloud},
        // "x." is a folder of its own; the link "x" beside it is never entered.
        {"RML C:\\t *.* True",
         {"C:\\t\\a.txt", "C:\\t\\a.txt.", "C:\\t\\b.log", "C:\\t\\b.log ", "C:\\t\\emoji-??.log",
          "C:\\t\\x.\\in.txt"},
         keptCloud + keptZc},
        // The tree goes but for the protected folder and the placeholders, which keep it.
        {"RMR C:\\t",
         {"C:\\t\\a.txt", "C:\\t\\a.txt.", "C:\\t\\b.log", "C:\\t\\b.log ", "C:\\t\\emoji-??.log", "C:\\t\\x",
          "C:\\t\\x.", "C:\\t\\x.\\in.txt"},
         keptCloud + keptZc},
        // The rule's own path is read as Windows reads it: "x." is "x", the link, which goes as a link.
        {"RMR C:\\t\\x.", {"C:\\t\\x"}, ""},
        // A flat sweep of a protected folder is refused; a named kind of file is a cleaning.
        {"RML C:\\Users\\tester\\Desktop *.* False",
         {},
         ErrorLine("路径不完整或受保护，已拒绝删除：C:\\Users\\tester\\Desktop")},
        {"RML C:\\Users\\tester\\DESKTOP\\ *.** False",
         {},
         ErrorLine("路径不完整或受保护，已拒绝删除：C:\\Users\\tester\\DESKTOP\\")},
        {"RML C:\\Users\\tester\\Desktop *.log False", {"C:\\Users\\tester\\Desktop\\e.log"}, ""},
        // A placeholder named on its own stays too.
        {"RMF C:\\t\\cloud.log", {}, keptCloud},
        {"RMR C:\\t\\online", {}, ErrorLine("仅存于云端的文件不会被删除，已保留：C:\\t\\online")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MemoryScriptHost host;
        BuildTree(host);
        const Names before = host.files.Paths();
        testing::RecordingUserInterface ui;
        RunRuleScript(host, ui, "R", c.line);
        Names gone = c.gone;
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(Gone(before, host.files.Paths()), gone);
        EXPECT_EQ(ui.cleanupLog, c.log);
        EXPECT_EQ(host.files.OpenHandles(), 0u);
        for (const testing::Removal& removal : host.files.Removals()) {
            EXPECT_TRUE(removal.asListed) << removal.removed;
        }
    }
}

// Without the final path no keep entry could be checked and no link removed
// by a whole path: the target is left alone and the rule says why.
TEST(WalkHazards, ATargetWhoseFinalPathIsUnknownIsLeftAlone) {
    const struct {
        const char* hidden;
        const char* line;
        const char* shown;
    } cases[] = {
        {"C:\\t", "RMR C:\\t", "C:\\t"},
        {"C:\\t", "RML C:\\t *.* True", "C:\\t"},
        {"C:\\t", "RML C:\\t *.txt False", "C:\\t"},
        {"C:\\t\\a.txt", "RMF C:\\t\\a.txt", "C:\\t\\a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MemoryScriptHost host;
        BuildTree(host);
        ASSERT_TRUE(host.files.HideFinalPath(c.hidden));
        const Names before = host.files.Paths();
        testing::RecordingUserInterface ui;
        RunRuleScript(host, ui, "R", c.line);
        EXPECT_EQ(host.files.Paths(), before);
        EXPECT_EQ(ui.cleanupLog, ErrorLine(std::string("无法确定目标的实际路径，已跳过：") + c.shown));
        EXPECT_EQ(host.files.OpenHandles(), 0u);
    }
}

TEST(WalkHazards, KeptThingsAreReportedOncePerRuleAndFolder) {
    MemoryScriptHost host;
    BuildTree(host);
    testing::RecordingUserInterface ui;
    RunRuleScript(host, ui, "R", "RML C:\\t *.* True\r\nRML C:\\t *.zcd True\r\nRMR C:\\t");
    const std::string& log = ui.cleanupLog;
    const auto count = [&log](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(count("已跳过：C:\\t\\ZC，"), 1u) << log;
    EXPECT_EQ(count("已保留："), 1u) << log;
}

TEST(WalkHazards, ATreeTenThousandLevelsDeepGoesWholeWithoutTheStack) {
    MemoryScriptHost host;
    std::string deep = "C:\\deep";
    for (int level = 0; level < 10000; ++level) {
        deep += "\\d";
    }
    ASSERT_TRUE(host.files.AddFile(deep + "\\bottom.log"));
    testing::RecordingUserInterface ui;
    RunRuleScript(host, ui, "R", "RML C:\\deep *.log True\r\nRMR C:\\deep");
    EXPECT_EQ(ui.cleanupLog, "");
    EXPECT_EQ(host.files.Paths(), Names{"C:\\"});
    EXPECT_EQ(host.files.OpenHandles(), 0u);
    EXPECT_EQ(host.files.Removals().front().removed, deep + "\\bottom.log");
}

} // namespace
} // namespace zc
