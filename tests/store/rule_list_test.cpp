/*
 * Tests RefreshRuleList, StoreRuleSwitches and ReadRuleList. RefreshRuleList reads the
 * registrations from the sealed config list and fills a CheckList, one caption per rule built from
 * its Member.zcc. It writes each listed name under key n of section RUNI in the list positions
 * file, restores check marks from the ProgramStatus switches, and reports fixed status lines.
 * StoreRuleSwitches writes every listed rule's mark back as True or False.
 */
#include "cleaner/store/registration_list.h"
#include "cleaner/store/rule_list.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transfer_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

// Stands in for the on-screen check list and keeps items in memory; Append adds an unchecked item,
// and positions index the vector directly.
class FakeCheckList : public CheckList {
  public:
    void Clear() override { items.clear(); }
    void Append(const std::string& caption) override { items.push_back({caption, false}); }
    int Count() const override { return static_cast<int>(items.size()); }
    bool IsChecked(int position) const override { return items[static_cast<size_t>(position)].checked; }
    void SetChecked(int position, bool checked) override {
        items[static_cast<size_t>(position)].checked = checked;
    }

    struct Item {
        std::string caption;
        bool checked;
    };
    std::vector<Item> items;
};

class RuleListTest : public ::testing::Test {
  protected:
    RuleListTest() { core_.CreateLayout(); }

    // Writes a registration, its Type key and its Member.zcc, but no Main.zcc and no counter.
    void Register(const std::string& name, const std::string& type, const std::string& member) {
        AppendRegistration(core_, paths::kConfigList, name);
        WriteIniValue(core_.PathOf(paths::kRules), name, "Type", type);
        CreateOneDirectory(folder_ / "Rules\\" + type + "\\" + name);
        WriteFileBytes(folder_ / "Rules\\" + type + "\\" + name + "\\Member.zcc", member);
    }
    // Reads key p of section RUNI, which is empty when the key is absent.
    std::string Position(int p) const {
        return ReadIniValue(core_.PathOf(paths::kListPositions), "RUNI", std::to_string(p));
    }
    std::string Switch(const std::string& name) const {
        return ReadIniValue(core_.PathOf(paths::kSum), "ProgramStatus", name);
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& item : list_.items) {
            captions.push_back(item.caption);
        }
        return captions;
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    testing::RecordingUserInterface ui_;
    FakeCheckList list_;
};

// A caption has the form "[Author][Version]Name 适用于：ProgramName" ("applies to"), with missing
// fields left empty. B is cancelled, so A and C take positions 0 and 1 and position 2 is never
// written.
TEST_F(RuleListTest, ListsRemainingRulesAtConsecutivePositionsWithTheirCaptions) {
    Register("A", "Program", "[Basic]\r\nName=A\r\nAuthor=甲\r\nVersion=1.2\r\nProgramName=浏览器\r\n");
    Register("B", "Program", "[Basic]\r\nName=B\r\n");
    Register("C", "Program", "[Basic]\r\nName=C\r\nAuthor=丙\r\n");
    CancelRegistration(core_, "B");

    RefreshRuleList(core_, ui_, list_);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[甲][1.2]A 适用于：浏览器", "[丙][]C 适用于："}));
    EXPECT_EQ(Position(0), "A");
    EXPECT_EQ(Position(1), "C");
    EXPECT_EQ(Position(2), "");
    // Each refresh reports these four status lines in this order.
    EXPECT_EQ(ui_.statuses, (std::vector<std::string>{
                                "[系统状态]正在初始化应用程序规则列表...", "[系统状态]正在渲染选择夹...",
                                "[系统状态]正在读取基础配置...", "[系统状态]初始化完毕..."}));
}

// For a type other than Program, the author comes from the rule's own Member.zcc, but the version
// and program name come from Rules\Program\<name>\Member.zcc. Before that file exists they are
// empty, and once it is written S shows "[Sys][7]S 适用于：Z".
TEST_F(RuleListTest, OtherTypesShowTheAuthorButTakeVersionAndProgramFromProgramFolder) {
    Register("S", "System", "[Basic]\r\nName=S\r\nAuthor=Sys\r\nVersion=9\r\nProgramName=X\r\n");
    RefreshRuleList(core_, ui_, list_);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[Sys][]S 适用于："}));

    Register("P", "Program", "[Basic]\r\nName=P\r\nVersion=2\r\nProgramName=Y\r\n");
    CreateOneDirectory(folder_ / "Rules\\Program\\S");
    WriteFileBytes(folder_ / "Rules\\Program\\S\\Member.zcc", "[Basic]\r\nVersion=7\r\nProgramName=Z\r\n");
    RefreshRuleList(core_, ui_, list_);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[Sys][7]S 适用于：Z", "[][2]P 适用于：Y"}));
}

TEST_F(RuleListTest, LineWithoutTwoMarkersIsListedWithEmptyFields) {
    // "&&broken" lacks its closing marker, so it is listed with an empty name and empty fields,
    // while the "####" line is not listed at all.
    core_.WriteSealedText("\r\n&&broken\r\n####\r\n", core_.PathOf(paths::kConfigList));
    RefreshRuleList(core_, ui_, list_);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"[][] 适用于："}));
    EXPECT_EQ(Position(0), "");
}

TEST_F(RuleListTest, RestoresMarksFromSwitchesAndStoresEveryListedSwitchOnChange) {
    Register("A", "Program", "[Basic]\r\nName=A\r\n");
    Register("B", "Program", "[Basic]\r\nName=B\r\n");
    Register("C", "Program", "[Basic]\r\nName=C\r\n");
    WriteIniValue(core_.PathOf(paths::kSum), "ProgramStatus", "B", "True");
    WriteIniValue(core_.PathOf(paths::kSum), "ProgramStatus", "C", "true");

    RefreshRuleList(core_, ui_, list_);
    ASSERT_EQ(list_.Count(), 3);
    EXPECT_FALSE(list_.IsChecked(0));
    EXPECT_TRUE(list_.IsChecked(1));
    // A switch counts only when it is exactly "True"; "true" is not enough.
    EXPECT_FALSE(list_.IsChecked(2)); // only the exact "True" counts

    list_.SetChecked(0, true); // the user checks the fresh rule A
    {
        // TransferProbe counts the writes to the sum file while it lives, and all switches must go
        // out in a single write.
        testing::TransferProbe sum(core_.PathOf(paths::kSum));
        StoreRuleSwitches(core_, ReadRuleList(core_), list_);
        EXPECT_EQ(sum.writes, 1) << "one write of Sum.zcd per click";
    }
    EXPECT_EQ(Switch("A"), "True");
    EXPECT_EQ(Switch("B"), "True");
    // C is unchecked, so its stored "true" becomes "False"; every listed rule gets a switch
    // written.
    EXPECT_EQ(Switch("C"), "False");
}

TEST_F(RuleListTest, RefreshWritesPositionsWithoutClearingLongerEarlierLists) {
    Register("A", "Program", "");
    Register("B", "Program", "");
    RefreshRuleList(core_, ui_, list_);
    CancelRegistration(core_, "A");
    RefreshRuleList(core_, ui_, list_);
    EXPECT_EQ(list_.Count(), 1);
    EXPECT_EQ(Position(0), "B");
    // The first refresh wrote A and B at positions 0 and 1. The second writes only B at 0, so key
    // 1 keeps the old "B".
    EXPECT_EQ(Position(1), "B"); // left from the longer list; readers stay below the item count
}

} // namespace
} // namespace zc
