// The user's keep list and age limit against every script command, on the
// in-memory machine: what they keep stays whatever the line names, and so do
// the folders holding it.
#include "cleaner/script/script_interpreter.h"
#include "common/user_keep.h"
#include "tests/fakes/keep_list_of.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::MemoryScriptHost;
using Names = std::vector<std::string>;

constexpr std::uint64_t kNow = 1000 * kFileTimeDay;

Names Gone(const Names& before, const Names& after) {
    Names gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    return gone;
}

// C:\t: a.log b.txt keep\c.log sub\d.log sub\e.tmp empty\ link -> C:\other (f.log)
void BuildTree(MemoryScriptHost& host) {
    for (const char* file : {"C:\\t\\a.log", "C:\\t\\b.txt", "C:\\t\\keep\\c.log", "C:\\t\\sub\\d.log",
                             "C:\\t\\sub\\e.tmp", "C:\\other\\f.log"}) {
        ASSERT_TRUE(host.files.AddFile(file)) << file;
        ASSERT_TRUE(host.files.SetTimes(file, {0, 1}));
    }
    ASSERT_TRUE(host.files.AddDirectory("C:\\t\\empty"));
    ASSERT_TRUE(host.files.AddLink("C:\\t\\link", "C:\\other"));
    ASSERT_TRUE(host.files.AddExactEntry("C:\\t", u"\uD55C.log", false));
}

TEST(UserKeepScript, TheKeepListWinsOverEveryCommand) {
    const struct {
        const char* line;
        std::vector<std::u16string> keep;
        Names gone;
        std::uint64_t keptByList;
    } cases[] = {
        {"RMF C:\\t\\a.log", {u"C:\\t\\a.log"}, {}, 1},
        {"RMF C:\\t\\a.log", {u"c:\\T\\"}, {}, 1},
        {"RMF C:\\t\\a.log", {u"C:\\t\\*.log"}, {}, 1},
        {"RMF C:\\t\\a.log", {u"C:\\*.log"}, {}, 1},
        {"RMF C:\\t\\b.txt", {u"C:\\t\\*.log"}, {"C:\\t\\b.txt"}, 0},
        {"RMF C:\\t\\a.log", {u"C:\\t\\a.lo"}, {"C:\\t\\a.log"}, 0},
        // A kept folder stays with everything in it, and so does every folder above it.
        {"RMR C:\\t",
         {u"C:\\t\\keep"},
         {"C:\\t\\a.log", "C:\\t\\b.txt", "C:\\t\\empty", "C:\\t\\link", "C:\\t\\sub", "C:\\t\\sub\\d.log",
          "C:\\t\\sub\\e.tmp", "C:\\t\\?.log"},
         1},
        {"RMR C:\\t", {u"C:\\t"}, {}, 1},
        {"RMR C:\\t", {u"C:\\"}, {}, 1},
        {"RMR C:\\t\\empty", {u"C:\\t\\empty"}, {}, 1},
        {"RMR C:\\t\\sub", {u"C:\\t\\sub\\*.tmp"}, {"C:\\t\\sub\\d.log"}, 1},
        {"RMR C:\\t",
         {u"C:\\t\\sub\\*.tmp"},
         {"C:\\t\\a.log", "C:\\t\\b.txt", "C:\\t\\empty", "C:\\t\\keep", "C:\\t\\keep\\c.log", "C:\\t\\link",
          "C:\\t\\sub\\d.log", "C:\\t\\?.log"},
         1},
        // A link is kept as a link, at the top and below it; what it leads to is never reached.
        {"RMR C:\\t\\link", {u"C:\\t\\LINK"}, {}, 1},
        {"RMR C:\\t",
         {u"C:\\t\\link", u"C:\\t\\keep", u"C:\\t\\sub", u"C:\\t\\*.log;*.txt"},
         {"C:\\t\\empty"},
         6},
        // A name outside GBK is kept by its own spelling.
        {"RML C:\\t *.log False", {u"C:\\t\\\uD55C.log"}, {"C:\\t\\a.log"}, 1},
        {"RML C:\\t *.log True", {u"C:\\t\\sub"}, {"C:\\t\\a.log", "C:\\t\\keep\\c.log", "C:\\t\\?.log"}, 1},
        {"RML C:\\t *.* False", {u"C:\\t\\a.log"}, {"C:\\t\\b.txt", "C:\\t\\?.log"}, 1},
        {"RML C:\\t *.* True", {u"C:\\t\\*.log"}, {"C:\\t\\b.txt", "C:\\t\\sub\\e.tmp"}, 4},
        // Paths that only begin like a kept one are not kept.
        {"RMR C:\\t\\sub",
         {u"C:\\t\\su", u"C:\\t\\sub2"},
         {"C:\\t\\sub", "C:\\t\\sub\\d.log", "C:\\t\\sub\\e.tmp"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + std::string(" keeping ") +
                     std::string(c.keep.front().begin(), c.keep.front().end()));
        MemoryScriptHost host;
        BuildTree(host);
        const Names before = host.files.Paths();
        const KeepList list = testing::KeepListOf(c.keep);
        UserKeep keep(&list, nullptr);
        testing::RecordingUserInterface ui;
        PlainDeletion deletion;
        RunRuleScript(host, deletion, ui, "R", c.line, &keep);
        Names gone = c.gone;
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(Gone(before, host.files.Paths()), gone);
        EXPECT_EQ(keep.TakeKeptByList(), c.keptByList);
        EXPECT_EQ(ui.cleanupLog, "");
        EXPECT_EQ(host.files.OpenHandles(), 0u);
        // The other side of the link is never touched.
        EXPECT_TRUE(host.files.EntryPath("C:\\other\\f.log").has_value());
    }
}

// An entry typed through another drive or a link (a substituted or mapped
// drive on Windows) keeps what the walk reaches by its final path.
TEST(UserKeepScript, AnEntryKeepsItsPlaceHoweverItIsReached) {
    const struct {
        const char* line;
        std::vector<std::u16string> keep;
        Names gone;
    } cases[] = {
        {"RMR C:\\t",
         {u"D:\\alias\\keep", u"d:\\ALIAS\\sub\\*.tmp"},
         {"C:\\t\\a.log", "C:\\t\\b.txt", "C:\\t\\empty", "C:\\t\\link", "C:\\t\\sub\\d.log",
          "C:\\t\\?.log"}},
        {"RMF C:\\t\\a.log", {u"D:\\alias\\a.log"}, {}},
        {"RML C:\\t\\sub *.* False", {u"D:\\alias\\sub"}, {}},
        // A place that is not there keeps by its typed form only.
        {"RMF C:\\t\\a.log", {u"D:\\missing\\a.log"}, {"C:\\t\\a.log"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MemoryScriptHost host;
        BuildTree(host);
        ASSERT_TRUE(host.files.AddLink("D:\\alias", "C:\\t"));
        const Names before = host.files.Paths();
        KeepList list = testing::KeepListOf(c.keep);
        list.AddFinalPaths(host.files);
        UserKeep keep(&list, nullptr);
        testing::RecordingUserInterface ui;
        PlainDeletion deletion;
        RunRuleScript(host, deletion, ui, "R", c.line, &keep);
        Names gone = c.gone;
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(Gone(before, host.files.Paths()), gone);
        EXPECT_EQ(host.files.OpenHandles(), 0u);
    }
}

// C:\a: old.log (10 days), edge.log (7 days exactly), new\fresh.log (7 days
// less a tick), oldonly\old2.log (10 days), empty\ (no files).
void BuildAgedTree(MemoryScriptHost& host) {
    const struct {
        const char* path;
        std::uint64_t written;
    } files[] = {
        {"C:\\a\\old.log", kNow - 10 * kFileTimeDay},
        {"C:\\a\\edge.log", kNow - 7 * kFileTimeDay},
        {"C:\\a\\new\\fresh.log", kNow - 7 * kFileTimeDay + 1},
        {"C:\\a\\oldonly\\old2.log", kNow - 10 * kFileTimeDay},
    };
    for (const auto& file : files) {
        ASSERT_TRUE(host.files.AddFile(file.path));
        ASSERT_TRUE(host.files.SetTimes(file.path, {0, file.written}));
    }
    ASSERT_TRUE(host.files.AddDirectory("C:\\a\\empty"));
}

TEST(UserKeepScript, AnAgeLimitKeepsNewerFilesAndTheFoldersHoldingThem) {
    const struct {
        const char* line;
        Names gone;
    } cases[] = {
        {"RMF C:\\a\\edge.log", {"C:\\a\\edge.log"}},
        {"RMF C:\\a\\new\\fresh.log", {}},
        {"RML C:\\a *.log False", {"C:\\a\\edge.log", "C:\\a\\old.log"}},
        {"RML C:\\a *.log True", {"C:\\a\\edge.log", "C:\\a\\old.log", "C:\\a\\oldonly\\old2.log"}},
        // Folders go only when nothing newer is left in them.
        {"RMR C:\\a",
         {"C:\\a\\edge.log", "C:\\a\\empty", "C:\\a\\old.log", "C:\\a\\oldonly", "C:\\a\\oldonly\\old2.log"}},
        {"RMR C:\\a\\new", {}},
        {"RMR C:\\a\\oldonly", {"C:\\a\\oldonly", "C:\\a\\oldonly\\old2.log"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MemoryScriptHost host;
        BuildAgedTree(host);
        const Names before = host.files.Paths();
        const AgeLimit age(kNow, 7);
        UserKeep keep(nullptr, &age);
        testing::RecordingUserInterface ui;
        PlainDeletion deletion;
        RunRuleScript(host, deletion, ui, "R", c.line, &keep);
        Names gone = c.gone;
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(Gone(before, host.files.Paths()), gone);
        EXPECT_EQ(keep.TakeKeptByList(), 0u);
        EXPECT_EQ(host.files.OpenHandles(), 0u);
    }
}

TEST(UserKeepScript, TheListAndTheAgeKeepTogether) {
    MemoryScriptHost host;
    BuildAgedTree(host);
    const Names before = host.files.Paths();
    const KeepList list = testing::KeepListOf({u"C:\\a\\oldonly"});
    const AgeLimit age(kNow, 7);
    UserKeep keep(&list, &age);
    testing::RecordingUserInterface ui;
    PlainDeletion deletion;
    RunRuleScript(host, deletion, ui, "R", "RMR C:\\a", &keep);
    EXPECT_EQ(Gone(before, host.files.Paths()), (Names{"C:\\a\\edge.log", "C:\\a\\empty", "C:\\a\\old.log"}));
    EXPECT_EQ(keep.TakeKeptByList(), 1u);
}

} // namespace
} // namespace zc
