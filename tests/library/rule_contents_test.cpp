// What the box beside the rule list shows for a rule: the script of a
// package's rule, nothing of a locked one, and an entry's keys expanded for
// the machine, with the keys that reach a person's folders named.
#include "cleaner/library/rule_contents.h"
#include "cleaner/library/winapp2_rule_list.h"
#include "cleaner/store/store_paths.h"
#include "common/winapp2/personal_reach.h"
#include "common/winapp2/reader.h"
#include "platform/profile.h"
#include "tests/script/rule_installer.h"
#include "tests/support/temp_folder.h"
#include "tests/winapp2/fake_machine.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// Setting any LoadPass value for the rule in the rules file is what makes "Locked" locked here.
// The open rule's script comes back byte for byte, CRLFs and non-ASCII line included.
TEST(RuleContentsTest, APackagesRuleShowsItsScriptUnlessItIsLocked) {
    testing::TempFolder folder;
    const CleanerCore core(folder.Path());
    core.CreateLayout();
    testing::InstallRule(core, "Open", "DELFILE %TEMP%\\a.log\r\nECHO 完成\r\n");
    testing::InstallRule(core, "Locked", "DELFILE %TEMP%\\secret.log\r\n");
    WriteIniValue(core.PathOf(paths::kRules), "Locked", "LoadPass", "pw");
    EXPECT_EQ(PackageRuleContents(core, "Open"), "DELFILE %TEMP%\\a.log\r\nECHO 完成\r\n");
    EXPECT_EQ(PackageRuleContents(core, "Locked"), "此规则已加密");
}

// Each test builds a one-entry catalog against a fake machine whose folder variables are fixed in
// SetUp.
class Winapp2ContentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        machine_.folders[winapp2::Folder::LocalAppData] = {u"C:\\Users\\Ann\\AppData\\Local"};
        // Two folders for one variable make a single key expand into two lines (second case
        // below).
        machine_.folders[winapp2::Folder::ProgramFiles] = {u"C:\\Program Files", u"C:\\Program Files (x86)"};
    }
    // detected holds one flag because the entry asked for is index 0. When detectionDone is false
    // the applies line reads 正在检测 whatever applies says (third case).
    std::string ContentsOf(const std::string& file, bool detectionDone, bool applies) {
        Winapp2Catalog catalog;
        catalog.library = winapp2::ReadWinapp2(file);
        catalog.detected = {applies};
        catalog.detectionDone = detectionDone;
        return Winapp2EntryContents(catalog, 0, machine_);
    }
    winapp2::FakeMachine machine_;
};

TEST_F(Winapp2ContentsTest, KeysAreShownWithTheirVariablesExpandedForThisMachine) {
    const struct {
        const char* keys;
        bool detectionDone;
        bool applies;
        const char* shown;
    } cases[] = {
        {"FileKey1=%LocalAppData%\\Vendor|*.tmp;*.log|RECURSE\r\n", true, true,
         "本机适用：是\r\nFileKey1=C:\\Users\\Ann\\AppData\\Local\\Vendor|*.tmp;*.log|RECURSE\r\n"},
        // A variable that stands for two folders gives a line for each.
        {"FileKey1=%ProgramFiles%\\Vendor|*.*|REMOVESELF\r\n", true, false,
         "本机适用：否\r\nFileKey1=C:\\Program Files\\Vendor|*.*|REMOVESELF\r\n"
         "FileKey1=C:\\Program Files (x86)\\Vendor|*.*|REMOVESELF\r\n"},
        {"FileKey1=%NoSuchThing%\\Vendor|*.tmp\r\n", false, false,
         "本机适用：正在检测\r\nFileKey1=%NoSuchThing%\\Vendor|*.tmp（本机没有 %NoSuchThing%）\r\n"},
        {"RegKey1=HKCU\\Software\\Vendor\r\nRegKey2=HKEY_LOCAL_MACHINE\\Software\\Vendor|Last\r\n", true,
         true, "本机适用：是\r\nRegKey1=HKCU\\Software\\Vendor\r\nRegKey2=HKLM\\Software\\Vendor|Last\r\n"},
        {"FileKey1=%LocalAppData%\\Vendor|*.*|RECURSE\r\nExcludeKey1=FILE|%LocalAppData%\\Vendor\\|keep."
         "db\r\n"
         "ExcludeKey2=PATH|%LocalAppData%\\Vendor\\Saves\\\r\nExcludeKey3=REG|"
         "HKCU\\Software\\Vendor\\Keep\r\n",
         true, true,
         "本机适用：是\r\nFileKey1=C:\\Users\\Ann\\AppData\\Local\\Vendor|*.*|RECURSE\r\n"
         "ExcludeKey1=FILE|C:\\Users\\Ann\\AppData\\Local\\Vendor\\|keep.db\r\n"
         "ExcludeKey2=PATH|C:\\Users\\Ann\\AppData\\Local\\Vendor\\Saves\\\r\n"
         "ExcludeKey3=REG|HKCU\\Software\\Vendor\\Keep\r\n"},
    };
    for (const auto& c : cases) {
        // Every case shares this section and LangSecRef 3024, which the expected text shows as the
        // category 实用工具. The section name without brackets comes first.
        const std::string file = std::string("[Vendor *]\r\nLangSecRef=3024\r\n") + c.keys;
        EXPECT_EQ(ContentsOf(file, c.detectionDone, c.applies),
                  std::string("Vendor *\r\n类别：实用工具\r\n") + c.shown)
            << c.keys;
    }
}

// Section=Games alone, with no LangSecRef, gives the category 游戏. The warning line sits between
// the applies line and the keys.
TEST_F(Winapp2ContentsTest, TheWarningIsShownBeforeTheKeys) {
    EXPECT_EQ(ContentsOf("[Saves *]\r\nSection=Games\r\nWarning=Deletes saved games.\r\n"
                         "FileKey1=%LocalAppData%\\Saves|*.sav\r\n",
                         true, true),
              "Saves *\r\n类别：游戏\r\n本机适用：是\r\n警告：Deletes saved games.\r\n"
              "FileKey1=C:\\Users\\Ann\\AppData\\Local\\Saves|*.sav\r\n");
}

// An entry that reaches a person's folders is marked in the list, and its
// contents name the keys and the folders.
TEST_F(Winapp2ContentsTest, KeysThatReachAPersonsFoldersAreNamedWithTheirFolders) {
    // Added only for this test, so that %Documents% expands.
    machine_.folders[winapp2::Folder::Documents] = {u"C:\\Users\\Ann\\Documents"};
    Winapp2Catalog catalog;
    catalog.library = winapp2::ReadWinapp2("[QQ *]\r\nLangSecRef=3022\r\n"
                                           "FileKey1=%Documents%\\Tencent Files|*|RECURSE\r\n"
                                           "FileKey2=%LocalAppData%\\QQ|*.*\r\n"
                                           "FileKey3=%Documents%\\Tencent Files|*.log\r\n");
    catalog.detected = {true};
    catalog.detectionDone = true;
    // FileKey1 and FileKey3 expand to the same Documents folder, yet the expected text names only
    // FileKey1. Which keys are named is therefore decided by PersonalReaches, not by the folder
    // alone.
    catalog.personalReaches = {
        winapp2::PersonalReaches(catalog.library.entries[0], machine_, {u"C:\\Users\\Ann\\Documents"})};
    EXPECT_EQ(Winapp2Caption(catalog, 0), "[Winapp2][网络]QQ *（可能涉及个人文件）");
    EXPECT_EQ(Winapp2EntryContents(catalog, 0, machine_),
              "QQ *\r\n类别：网络\r\n本机适用：是\r\n"
              "FileKey1=C:\\Users\\Ann\\Documents\\Tencent Files|*|RECURSE\r\n"
              "FileKey2=C:\\Users\\Ann\\AppData\\Local\\QQ|*.*\r\n"
              "FileKey3=C:\\Users\\Ann\\Documents\\Tencent Files|*.log\r\n"
              "可能涉及个人文件：FileKey1=C:\\Users\\Ann\\Documents\\Tencent "
              "Files（保护个人文件时，其中的个人文件会保留）\r\n");

    // One empty reach list for the single entry drops the caption's mark. The vector keeps one
    // element so that it matches entry index 0.
    catalog.personalReaches = {{}};
    EXPECT_EQ(Winapp2Caption(catalog, 0), "[Winapp2][网络]QQ *");
}

} // namespace
} // namespace zc
