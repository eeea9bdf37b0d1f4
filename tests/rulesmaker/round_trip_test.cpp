// Packages written by the rules maker, plain and locked, imported by the
// cleaner and run by its cleanup run.
#include "cleaner/packages/import_package.h"
#include "cleaner/packages/load_password.h"
#include "cleaner/run/cleanup_run.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "rulesmaker/export_package.h"
#include "tests/rulesmaker/exported_scripts.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

// Keeps the last shown text so that the assertion after a failed export can print the maker's
// reason.
class IgnoredMessages : public MakerMessages {
  public:
    void ShowMessage(const std::string& text, const std::string&) override { last = text; }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    std::string last;
};

class RoundTripTest : public ::testing::Test {
  protected:
    // Sets up the cleaner's layout, the maker's work folder and a sandbox of four 4-byte files.
    // The tests expect the sandbox script to remove a.txt and logs\1.log and to leave b.txt and
    // logs\2.tmp.
    RoundTripTest() {
        core_.CreateLayout();
        CreateOneDirectory(maker_ / "work");
        CreateOneDirectory(sandbox_ / "logs");
        for (const char* file : {"a.txt", "b.txt", "logs\\1.log", "logs\\2.tmp"}) {
            WriteFileBytes(sandbox_ / file, "data");
        }
    }

    // Exports the rule with the maker and imports it into the cleaner.
    void ExportAndImport(const RuleFields& rule, const std::string& password) {
        IgnoredMessages makerMessages;
        // The return value is not checked; whether the .zcp file exists decides instead, and the
        // message shows why when it does not.
        ExportPackage(rule, maker_.Path(), maker_ / "work", makerMessages);
        ASSERT_TRUE(FileExists(maker_ / rule.name + ".zcp")) << makerMessages.last;
        ui_.chosenFile = maker_ / rule.name + ".zcp";
        // Whenever the import opens its password window, the given password is checked as if typed
        // in, and that check's reports are dropped.
        ui_.onPasswordWindow = [&] {
            CheckLoadPassword(core_, password, [](const std::string&, const std::string&) {});
        };
        ImportPackage(core_, ui_);
        if (!rule.encryptionId.empty()) {
            ImportPackage(core_, ui_); // the second import completes once the password was accepted
        }
        // Only the last message counts: it must be the import's success text, shown with the
        // caption "Error".
        ASSERT_EQ(ui_.messages.back(), (testing::ShownMessage{"已导入！", "Error"}));
        // Sets the rule's ProgramStatus entry in the kSum file to "True" before any RunCleanup
        // call in these tests.
        WriteIniValue(core_.PathOf(paths::kSum), "ProgramStatus", rule.name, "True");
    }

    // The aggregate follows RuleFields' member order: name, author, version, specVer, programName,
    // processName, encryptionId, the second ID and script. Locked rules here use only the
    // encryption ID.
    RuleFields Rule(const std::string& name, const std::string& encryptionId) const {
        return {name,         "作者", "1",
                "",           "应用", "app.exe",
                encryptionId, "",     testing::SandboxScript(sandbox_.Path())};
    }

    testing::TempFolder library_;
    testing::TempFolder maker_;
    testing::TempFolder sandbox_;
    CleanerCore core_{library_.Path()};
    testing::RecordingUserInterface ui_;
};

TEST_F(RoundTripTest, PlainRuleFromTheMakerIsImportedAndRun) {
    ExportAndImport(Rule("Plain", ""), "");
    RunCleanup(core_, ui_);
    EXPECT_FALSE(FileExists(sandbox_ / "a.txt"));
    EXPECT_FALSE(FileExists(sandbox_ / "logs\\1.log"));
    EXPECT_TRUE(FileExists(sandbox_ / "b.txt"));
    EXPECT_TRUE(FileExists(sandbox_ / "logs\\2.tmp"));
    EXPECT_NE(ui_.cleanupLog.find("[INFO][Plain]start\r\n"), std::string::npos) << ui_.cleanupLog;
    EXPECT_NE(ui_.cleanupLog.find("[INFO][Plain]end\r\n"), std::string::npos) << ui_.cleanupLog;
}

TEST_F(RoundTripTest, LockedRuleFromTheMakerRunsWithItsStoredPassword) {
    ExportAndImport(Rule("Locked", "maker secret"), "maker secret");
    // Across the two imports the password window is shown exactly once.
    EXPECT_EQ(ui_.passwordWindows, 1);
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kRules), "Locked", "LoadPass"), "maker secret");
    RunCleanup(core_, ui_);
    EXPECT_FALSE(FileExists(sandbox_ / "a.txt"));
    EXPECT_TRUE(FileExists(sandbox_ / "b.txt"));
    EXPECT_NE(ui_.cleanupLog.find("[INFO][Locked]end\r\n"), std::string::npos) << ui_.cleanupLog;
}

// Blanks at either end and quote marks must be stored verbatim as LoadPass, or the later run could
// not open the locked rule.
TEST_F(RoundTripTest, PasswordsWithBlanksAndQuotesAreStoredSoThatTheRuleRuns) {
    const std::string passwords[] = {" lead",    "trail ", " both ",   "\"quoted\"",
                                     "'single'", "\"",     "a \"b\" c"};
    int rule = 0;
    for (const std::string& password : passwords) {
        SCOPED_TRACE(password);
        // Gives each password its own rule, Locked0 to Locked6, so each import adds a new rule
        // rather than replacing the one before.
        const std::string name = "Locked" + std::to_string(rule++);
        ui_.cleanupLog.clear();
        ExportAndImport(Rule(name, password), password);
        EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kRules), name, "LoadPass"), password);
        EXPECT_EQ(core_.ReadRuleScript(name), Rule(name, password).script);
        RunCleanup(core_, ui_);
        EXPECT_NE(ui_.cleanupLog.find("[INFO][" + name + "]end\r\n"), std::string::npos) << ui_.cleanupLog;
    }
}

} // namespace
} // namespace zc
