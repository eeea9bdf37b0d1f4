// zc keep and --older-than: the keep list edited from the command line as the
// window edits it, and runs and analyses that obey it and the age limit.
#include "cleaner/store/config_values.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/console/console_fixture.h"
#include "tests/support/folder_snapshot.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zc::testing {
namespace {

using Lines = std::vector<std::string>;

// Each test here builds its own sandbox under files_ and an enabled rule that targets it.
class ConsoleKeepTest : public ConsoleTest {
  protected:
    // A switched-on rule that removes the sandbox with everything in it.
    void SweepSandbox() {
        // The empty suffix makes the sandbox itself, listed first so it exists before its
        // subfolders are made.
        for (const char* folder : {"", "\\keep", "\\other"}) {
            ASSERT_TRUE(CreateOneDirectory(sandbox_ + folder));
        }
        for (const char* file : {"\\keep\\k.txt", "\\other\\o.txt", "\\a.log"}) {
            ASSERT_TRUE(WriteFileBytes(sandbox_ + file, "x"));
        }
        RuleSpec rule;
        rule.name = "Sweep";
        rule.script = "RMR " + sandbox_;
        // ImportRule and the enable must both succeed, or the run and analysis checks below would
        // test nothing.
        ImportRule(rule);
        ASSERT_EQ(Zc(L"enable Sweep").exitCode, 0u);
    }

    // Declared in the derived class, it is initialised after the base's files_, whose path it
    // joins.
    const std::string sandbox_ = files_ / "sandbox";
};

TEST_F(ConsoleKeepTest, AddsListsAndRemovesEntriesAndRefusesRelativePaths) {
    const ConsoleRun empty = Zc(L"keep list");
    EXPECT_EQ(empty.exitCode, 0u);
    EXPECT_EQ(LinesOf(empty.out), Lines{"保留列表是空的。"});

    // Several entries in one add are each echoed on their own line, in the order given.
    const ConsoleRun added = Zc(ToWide("keep add " + sandbox_ + "\\keep HKCU\\Software\\Vendor"));
    EXPECT_EQ(added.exitCode, 0u) << added.err;
    EXPECT_EQ(LinesOf(added.out),
              (Lines{"已加入保留列表：" + sandbox_ + "\\keep", "已加入保留列表：HKCU\\Software\\Vendor"}));

    // Both entries fail: the relative one is reported on stderr, and KEEP matches the existing
    // keep entry regardless of case. The command ends with 2.
    const ConsoleRun refused = Zc(ToWide("keep add Work\\a.txt " + sandbox_ + "\\KEEP"));
    EXPECT_EQ(refused.exitCode, 2u);
    EXPECT_EQ(LinesOf(refused.out), Lines{"保留列表中已有：" + sandbox_ + "\\KEEP"});
    // rfind at position 0 returns 0 only when the line starts with the expected text, so this
    // checks a prefix.
    EXPECT_EQ(LinesOf(refused.err).at(0).rfind("未加入“Work\\a.txt”：这是相对路径", 0), 0u) << refused.err;

    EXPECT_EQ(LinesOf(Zc(L"keep list").out), (Lines{sandbox_ + "\\keep", "HKCU\\Software\\Vendor"}));

    EXPECT_EQ(Zc(L"keep remove HKCU\\Software\\Vendor").exitCode, 0u);
    const ConsoleRun missing = Zc(L"keep remove HKCU\\Software\\Vendor");
    // Removing an entry that is not listed ends with 1, not the 2 used for bad usage.
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_NE(missing.err.find("保留列表中没有“HKCU\\Software\\Vendor”"), std::string::npos) << missing.err;
    EXPECT_EQ(LinesOf(Zc(L"keep list").out), Lines{sandbox_ + "\\keep"});

    // A missing subcommand, an unknown one, add with no entries, and list with an extra argument
    // are all usage errors.
    for (const wchar_t* wrong : {L"keep", L"keep frob", L"keep add", L"keep list x"}) {
        EXPECT_EQ(Zc(wrong).exitCode, 2u) << wrong;
    }
    EXPECT_EQ(LinesOf(Zc(L"keep --help").out).front(), "用法：zc keep list | add 条目... | remove 条目...");
    EXPECT_EQ(LinesOf(Zc(L"run --help").out).front(),
              "用法：zc run [规则名称...] [--force] [--json] [--machine-wide] [--request 文件] [--older-than "
              "天数]");
}

TEST_F(ConsoleKeepTest, RunsAndAnalysesKeepWhatTheListKeepsAndSayHowMuch) {
    SweepSandbox();
    ASSERT_EQ(Zc(ToWide("keep add " + sandbox_ + "\\keep")).exitCode, 0u);

    // Of the sandbox's three files, k.txt is kept by the list, so the rule counts 2 files and 1
    // kept entry.
    const ConsoleRun analysis = Zc(L"analyze --json");
    ASSERT_EQ(analysis.exitCode, 0u) << analysis.err;
    const auto document = nlohmann::json::parse(analysis.out);
    EXPECT_EQ(document["rules"][0]["name"], "Sweep");
    EXPECT_EQ(document["rules"][0]["files"], 2);
    EXPECT_EQ(document["rules"][0]["keptByList"], 1);
    // The JSON carries text as UTF-8, so the expected fragment is converted before searching.
    EXPECT_NE(document["pane"].get<std::string>().find(Utf8OfText("，保留列表保留 1 项")), std::string::npos);

    EXPECT_EQ(Zc(L"run").exitCode, 0u);
    // After the run only the keep folder and its one file survive.
    EXPECT_EQ(NamesIn(sandbox_), Lines{"keep"});
    EXPECT_EQ(NamesIn(sandbox_ + "\\keep"), Lines{"k.txt"});
}

TEST_F(ConsoleKeepTest, OlderThanOverridesTheChoiceOfThePageForOneCall) {
    SweepSandbox();
    WriteAgeLimitDays(core_, 30); // the files are new: the page's choice keeps them all
    // Every file was just written, so a 30-day limit counts none of them.
    EXPECT_EQ(nlohmann::json::parse(Zc(L"analyze --json").out)["files"], 0);
    // 0 days overrides the stored 30 for this call only, and all 3 files count.
    EXPECT_EQ(nlohmann::json::parse(Zc(L"analyze --json --older-than 0").out)["files"], 3);
    for (const wchar_t* wrong :
         {L"analyze --older-than x", L"run --older-than 36501", L"run --older-than 7d"}) {
        const ConsoleRun refused = Zc(wrong);
        EXPECT_EQ(refused.exitCode, 2u) << wrong;
        EXPECT_NE(refused.err.find("--older-than 须为天数"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(NamesIn(sandbox_).size(), 3u);
    // The files are younger than one day, so this run removes nothing.
    EXPECT_EQ(Zc(L"run --older-than 1").exitCode, 0u);
    EXPECT_EQ(NamesIn(sandbox_).size(), 3u);
    // With no age limit the rule removes the sandbox folder itself.
    EXPECT_EQ(Zc(L"run --older-than 0").exitCode, 0u);
    EXPECT_FALSE(IsDirectory(sandbox_));
}

} // namespace
} // namespace zc::testing
