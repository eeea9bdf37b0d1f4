// The page "应用程序" without its window: groups, the filter, the headers'
// counts and marks, and what switching a header changes.
#include "cleaner/library/rule_page_model.h"
#include "cleaner/library/rule_page_rules.h"
#include "common/winapp2/reader.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

// Two rules of packages (B on) and five entries: Gamma is the only one that
// does not apply here; Alpha and Delta are on.
std::vector<PageRule> SampleRules() {
    // Package lines are indexed from 0, so SetChecked(1) turns B on and leaves A off.
    PackageRuleLines lines;
    lines.Append("[甲][1]A 适用于：QQ");
    lines.Append("[乙][1]B 适用于：Foxmail");
    lines.SetChecked(1, true);
    std::vector<PageRule> rules = PackagePageRules(lines);
    Winapp2Catalog catalog;
    catalog.library = winapp2::ReadWinapp2(
        "[Alpha Cache *]\r\nLangSecRef=3021\r\nFileKey1=%LocalAppData%\\AlphaSoft|*.tmp\r\n"
        "[Beta Tool *]\r\nSection=Games\r\nFileKey1=%AppData%\\BetaGames|*.sav\r\n"
        "[Gamma *]\r\nLangSecRef=3021\r\nRegKey1=HKCU\\Software\\GammaCorp\r\n"
        "[Delta *]\r\nLangSecRef=4242\r\nFileKey1=%Temp%|delta*.log\r\n"
        "[Epsilon *]\r\nRegKey1=HKCU\\Software\\Epsilon\r\n");
    // Flags run parallel to the entries, so the third one marks Gamma as not applying.
    catalog.detected = {true, true, false, true, true};
    catalog.detectionDone = true;
    // The second argument names the entries that are on: Alpha and Delta.
    for (PageRule& rule : Winapp2PageRules(catalog, {u"Alpha Cache *", u"Delta *"})) {
        rules.push_back(std::move(rule));
    }
    return rules;
}

// Only rows the model currently shows are listed, so closed groups contribute just their header.
std::vector<std::string> RowTexts(const RulePageModel& model) {
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < model.Rows().size(); ++row) {
        texts.push_back(model.RowText(static_cast<int>(row)));
    }
    return texts;
}

// Searches visible rows only, so a group the filter hides yields -1.
int GroupNamed(const RulePageModel& model, const std::string& name) {
    for (const PageRow& row : model.Rows()) {
        if (model.GroupName(row.group) == name) {
            return row.group;
        }
    }
    return -1;
}

using Texts = std::vector<std::string>;

// After Load the 应用程序 header reads 1/1 though it holds Alpha and Gamma, so the loaded model counts
// only applying entries. Gamma shares Alpha's category and adds no group; 4242 has no known name
// and shows as the number; Epsilon, with no category, goes to 未分类.
TEST(RulePageModelTest, OurGroupIsOpenFirstAndTheCategoriesClosedInTheOrderOfTheirFirstEntries) {
    RulePageModel model;
    model.Load(SampleRules());
    EXPECT_EQ(RowTexts(model),
              (Texts{"[-] 规则包（已开启 1/2）", "[甲][1]A 适用于：QQ", "[乙][1]B 适用于：Foxmail",
                     "[+] 应用程序（已开启 1/1）", "[+] 游戏（已开启 0/1）", "[+] 4242（已开启 1/1）",
                     "[+] 未分类（已开启 0/1）"}));

    model.ToggleOpen(GroupNamed(model, "应用程序"));
    model.ToggleOpen(GroupNamed(model, "规则包"));
    EXPECT_EQ(RowTexts(model), (Texts{"[+] 规则包（已开启 1/2）", "[-] 应用程序（已开启 1/1）",
                                      "[Winapp2][应用程序]Alpha Cache *", "[+] 游戏（已开启 0/1）",
                                      "[+] 4242（已开启 1/1）", "[+] 未分类（已开启 0/1）"}));

    // A new load (after an import) keeps what was open and what was closed.
    model.Load(SampleRules());
    // Closed package header (1) + open 应用程序 with Alpha (2) + three closed headers (3) = 6 rows.
    EXPECT_EQ(model.Rows().size(), 6u);
    EXPECT_EQ(model.RowText(1), "[-] 应用程序（已开启 1/1）");
}

TEST(RulePageModelTest, BuiltInRulesStandOpenUnderTheirBrowserBeforeTheCategories) {
    PackageRuleLines lines;
    lines.Append("[甲][1]A 适用于：QQ");
    std::vector<PageRule> rules = PackagePageRules(lines);
    // Each built-in rule gives its name, the browser group it stands under and its program files.
    const std::vector<BuiltinRule> builtin = {{"Firefox 浏览历史（保留书签）", "Firefox", {u"firefox.exe"}},
                                              {"Floorp 浏览历史（保留书签）", "Floorp", {u"floorp.exe"}}};
    // The names given here are the built-in rules that are on, so the Floorp group reads 1/1.
    for (PageRule& rule : BuiltinPageRules(builtin, {"Floorp 浏览历史（保留书签）"})) {
        rules.push_back(std::move(rule));
    }
    for (PageRule& rule : SampleRules()) {
        if (!rule.fromPackage) {
            rules.push_back(std::move(rule));
        }
    }
    RulePageModel model;
    model.Load(rules);
    const Texts texts = RowTexts(model);
    // Guards the six-row slice below against a shorter list.
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(
        Texts(texts.begin(), texts.begin() + 6),
        (Texts{"[-] 规则包（已开启 0/1）", "[甲][1]A 适用于：QQ", "[-] Firefox（已开启 0/1）",
               "Firefox 浏览历史（保留书签）", "[-] Floorp（已开启 1/1）", "Floorp 浏览历史（保留书签）"}));
    EXPECT_EQ(texts[6], "[+] 应用程序（已开启 1/1）");
    // Row 5 is the Floorp rule; its index 1 is its position in the built-in list, not in the
    // model.
    const PageRule& floorp = model.Rule(model.Rows()[5].rule);
    EXPECT_TRUE(floorp.builtin);
    EXPECT_EQ(floorp.index, 1);

    // Lower-case "firefox" matches "Firefox". The package group and the Floorp group have nothing
    // matching and vanish.
    model.SetFilter(u"firefox", true);
    EXPECT_EQ(RowTexts(model), (Texts{"[-] Firefox（已开启 0/1）", "Firefox 浏览历史（保留书签）"}));
}

// With applyingOnly false the 应用程序 header counts Gamma too (1/2). "gAMMA" finds Gamma only when
// non-applying entries are allowed. "%temp%" matches Delta's unexpanded path. "applications"
// matches the category's name in the file, not its Chinese name.
TEST(RulePageModelTest, TheFilterLooksInNamesProgramsCategoriesAndPathsWithoutCase) {
    const struct {
        const char16_t* search;
        bool applyingOnly;
        Texts rows;
    } cases[] = {
        {u"",
         false,
         {"[-] 规则包（已开启 1/2）", "[甲][1]A 适用于：QQ", "[乙][1]B 适用于：Foxmail",
          "[+] 应用程序（已开启 1/2）", "[+] 游戏（已开启 0/1）", "[+] 4242（已开启 1/1）",
          "[+] 未分类（已开启 0/1）"}},
        // A search opens every group it finds something in.
        {u"gAMMA", false, {"[-] 应用程序（已开启 0/1）", "[Winapp2][应用程序]Gamma *（本机不适用）"}},
        {u"gamma", true, {}},
        {u"FOXMAIL", true, {"[-] 规则包（已开启 1/1）", "[乙][1]B 适用于：Foxmail"}},
        {u"alphasoft", true, {"[-] 应用程序（已开启 1/1）", "[Winapp2][应用程序]Alpha Cache *"}},
        {u"%temp%", true, {"[-] 4242（已开启 1/1）", "[Winapp2][4242]Delta *"}},
        {u"hkcu\\software\\eps", true, {"[-] 未分类（已开启 0/1）", "[Winapp2][]Epsilon *"}},
        // The Chinese and the file's names of a category.
        {u"游戏", true, {"[-] 游戏（已开启 0/1）", "[Winapp2][游戏]Beta Tool *"}},
        {u"applications",
         false,
         {"[-] 应用程序（已开启 1/2）", "[Winapp2][应用程序]Alpha Cache *",
          "[Winapp2][应用程序]Gamma *（本机不适用）"}},
        // Our own rules show whether or not anything applies.
        {u"规则包", true, {"[-] 规则包（已开启 1/2）", "[甲][1]A 适用于：QQ", "[乙][1]B 适用于：Foxmail"}},
        {u"nothing like this", false, {}},
    };
    for (const auto& c : cases) {
        RulePageModel model;
        model.Load(SampleRules());
        model.SetFilter(c.search, c.applyingOnly);
        // The search is printed through GBK so a failure shows the Chinese text.
        EXPECT_EQ(RowTexts(model), c.rows) << ToGbk(std::u16string_view(c.search)) << " " << c.applyingOnly;
    }
}

TEST(RulePageModelTest, AHeaderIsCheckedWhenItsApplyingRulesAreOnAndSwitchesOnlyThose) {
    RulePageModel model;
    model.Load(SampleRules());
    model.SetFilter(u"", false);
    const int applications = GroupNamed(model, "应用程序");
    const int games = GroupNamed(model, "游戏");
    const int package = GroupNamed(model, "规则包");
    // Reads the check of the group's header row; fails the test if the filter hides that header.
    const auto headerChecked = [&model](int group) {
        for (std::size_t row = 0; row < model.Rows().size(); ++row) {
            if (model.Rows()[row].IsHeader() && model.Rows()[row].group == group) {
                return model.RowChecked(static_cast<int>(row));
            }
        }
        ADD_FAILURE() << "no header";
        return false;
    };
    // Alpha is on, Gamma does not apply: the header counts as all on.
    EXPECT_TRUE(headerChecked(applications));
    EXPECT_FALSE(headerChecked(games));
    EXPECT_FALSE(headerChecked(package));
    // Rule indices are 0 A, 1 B, 2 Alpha, 3 Beta, 4 Gamma, 5 Delta, 6 Epsilon. Switching 应用程序 on
    // changes nothing, switching it off gives {2}, and Gamma (4) is never returned.
    EXPECT_EQ(model.GroupSwitch(applications, true), std::vector<int>{});
    EXPECT_EQ(model.GroupSwitch(applications, false), std::vector<int>{2});
    EXPECT_EQ(model.GroupSwitch(package, true), std::vector<int>{0});
    EXPECT_EQ(model.GroupSwitch(games, true), std::vector<int>{3});

    // Turns A on, so every package rule is on and its header reads 2/2 and counts as checked.
    model.SetOn(0, true);
    EXPECT_TRUE(headerChecked(package));
    EXPECT_EQ(model.RowText(0), "[-] 规则包（已开启 2/2）");

    // What a search hides is left as it is.
    model.SetFilter(u"QQ", true);
    // Only A stays visible, so switching the package group off returns {0} and leaves B (rule 1)
    // on. B has no row (-1), and A sits at row 1 under its header.
    EXPECT_EQ(model.GroupSwitch(package, false), std::vector<int>{0});
    EXPECT_EQ(model.RowOfRule(0), 1);
    EXPECT_EQ(model.RowOfRule(1), -1);
}

// detectionDone is never set, so Gamma's false flag is ignored and it is counted (0/1) under a
// closed 网络 header.
TEST(RulePageModelTest, BeforeTheDetectionEndsEveryEntryCountsAsApplying) {
    Winapp2Catalog catalog;
    catalog.library =
        winapp2::ReadWinapp2("[Gamma *]\r\nLangSecRef=3022\r\nRegKey1=HKCU\\Software\\Gamma\r\n");
    catalog.detected = {false};
    RulePageModel model;
    model.Load(Winapp2PageRules(catalog, {}));
    EXPECT_EQ(RowTexts(model), (Texts{"[+] 网络（已开启 0/1）"}));
    // A model with only a closed header still counts as not empty; loading no rules leaves no
    // rows.
    EXPECT_FALSE(model.Empty());
    model.Load({});
    EXPECT_TRUE(model.Empty());
    EXPECT_EQ(RowTexts(model), Texts{});
}

} // namespace
} // namespace zc
