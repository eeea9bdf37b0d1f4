/*
 * Exercises the store helpers on files inside a fresh temporary layout. It covers the registration
 * lists, where each rule name is one CRLF-led &&name&& line and a cancelled one becomes ####. It
 * also covers the per-type counters in the sum file, removal of an INI section, and the
 * cleaning-method and main-window options. Each fixture test builds a CleanerCore over its own
 * TempFolder, so every path the core gives resolves inside that folder. Registration lists are
 * read back through ReadSealedText, the other files as plain INI values or bytes. Table-driven
 * tests rewrite or delete the file before each case, so no case sees what the last one left.
 */
#include "cleaner/store/cleaner_core.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/registration_list.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "tests/support/transfer_probe.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

class ConfigFilesTest : public ::testing::Test {
  protected:
    // The layout exists before any test body runs, yet the first test expects the config list to
    // be absent, so creating the layout does not write that list.
    ConfigFilesTest() { core_.CreateLayout(); }

    std::string ConfigText() const { return core_.ReadSealedText(core_.PathOf(paths::kConfigList)); }
    std::string Sum(const std::string& section, const std::string& key) const {
        return ReadIniValue(core_.PathOf(paths::kSum), section, key);
    }

    // folder_ must stay declared before core_: members are built in declaration order and core_
    // takes folder_'s path.
    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
};

TEST_F(ConfigFilesTest, RegistrationsAppendAndCancelAsLines) {
    EXPECT_FALSE(FileExists(core_.PathOf(paths::kConfigList)));
    for (const char* name : {"A", "B", "C"}) {
        AppendRegistration(core_, paths::kConfigList, name);
    }
    // Each append adds a CRLF and then the &&name&& line, so the text starts with a line break and
    // has none at its end.
    EXPECT_EQ(ConfigText(), "\r\n&&A&&\r\n&&B&&\r\n&&C&&");
    EXPECT_TRUE(CancelRegistration(core_, "B"));
    // Cancelling keeps the line but overwrites it with ####, so the other lines stay where they
    // were and ListedRuleNames skips it.
    EXPECT_EQ(ConfigText(), "\r\n&&A&&\r\n####\r\n&&C&&");
    EXPECT_EQ(ListedRuleNames(ConfigText()), (std::vector<std::string>{"A", "C"}));
    // A second cancel of the same name finds no line, returns false and leaves the text byte for
    // byte.
    EXPECT_FALSE(CancelRegistration(core_, "B"));
    EXPECT_EQ(ConfigText(), "\r\n&&A&&\r\n####\r\n&&C&&");
}

TEST_F(ConfigFilesTest, FirstAppendCreatesTheListFromNothing) {
    AppendRegistration(core_, paths::kProgramList, "规则一");
    EXPECT_EQ(core_.ReadSealedText(core_.PathOf(paths::kProgramList)), "\r\n&&规则一&&");
}

TEST_F(ConfigFilesTest, CancelMatchesTheWholeNameOnly) {
    AppendRegistration(core_, paths::kConfigList, "ChromeCache");
    // A prefix, a different case and a trailing space each fail to match; only the exact name
    // between the && marks counts.
    EXPECT_FALSE(CancelRegistration(core_, "Chrome"));
    EXPECT_FALSE(CancelRegistration(core_, "chromecache"));
    EXPECT_FALSE(CancelRegistration(core_, "ChromeCache "));
    EXPECT_EQ(ConfigText(), "\r\n&&ChromeCache&&");
}

TEST_F(ConfigFilesTest, CancelReplacesEveryOccurrence) {
    // Seeds a list holding A twice; one cancel must turn both lines into ####.
    core_.WriteSealedText("\r\n&&A&&\r\n&&B&&\r\n&&A&&", core_.PathOf(paths::kConfigList));
    EXPECT_TRUE(CancelRegistration(core_, "A"));
    EXPECT_EQ(ConfigText(), "\r\n####\r\n&&B&&\r\n####");
}

TEST(RegistrationLines, NamesOfLines) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {{"&&A&&", "A"},   {"&&A", ""},  {"A", ""},
                 {"x&&A&&y", "A"}, {"&&&&", ""}, {"&&规则&&", "规则"}};
    // The name is what lies between the first two && marks; text outside them is ignored, and a
    // line with one mark or an empty pair yields an empty name.
    for (const auto& c : cases) {
        EXPECT_EQ(NameOfRegistrationLine(c.line), c.name) << c.line;
    }
    // Empty lines and #### lines are dropped, as the first test shows, so the empty entry here
    // comes from &&broken.
    EXPECT_EQ(ListedRuleNames("\r\n&&A&&\r\n####\r\n\r\n&&broken\r\n&&C&&"),
              (std::vector<std::string>{"A", "", "C"}));
    EXPECT_TRUE(ListedRuleNames("").empty());
}

TEST_F(ConfigFilesTest, CountersAddFromZeroAndGoNegative) {
    AddToRuleCounter(core_, "Program", 1);
    // A missing Number counts as zero, so adding 1 writes 1.
    EXPECT_EQ(Sum("Program", "Number"), "1");
    AddToRuleCounter(core_, "Program", -1);
    EXPECT_EQ(Sum("Program", "Number"), "0");
    AddToRuleCounter(core_, "System", -1);
    // Counts are signed: -1 added to a missing key gives -1.
    EXPECT_EQ(Sum("System", "Number"), "-1");
    // A value that is not a number is read as zero, so "abc" plus 1 gives 1.
    WriteIniValue(core_.PathOf(paths::kSum), "Auto", "Number", "abc");
    AddToRuleCounter(core_, "Auto", 1);
    EXPECT_EQ(Sum("Auto", "Number"), "1");
}

TEST_F(ConfigFilesTest, CounterWithoutTypeWritesNothing) {
    // With an empty type nothing is added, and the sum file holds no bytes.
    AddToRuleCounter(core_, "", -1);
    EXPECT_EQ(ReadFileBytes(core_.PathOf(paths::kSum)), "");
}

TEST_F(ConfigFilesTest, RemoveSectionCutsUpToTheNextHeader) {
    const std::string path = core_.PathOf(paths::kRules);
    const struct {
        const char* label;
        const char* before;
        const char* section;
        const char* after;
    } cases[] = {
        {"last section", "[A]\r\nType=Program\r\n[B]\r\nType=Program\r\n", "B", "[A]\r\nType=Program\r\n"},
        {"middle section",
         "[A]\r\nType=Program\r\n[B]\r\nType=Program\r\nLoadPass=x\r\n[C]\r\nType=System\r\n", "B",
         "[A]\r\nType=Program\r\n[C]\r\nType=System\r\n"},
        {"absent section", "[A]\r\nType=Program\r\n", "B", "[A]\r\nType=Program\r\n"},
        {"exact case only", "[A]\r\nType=Program\r\n", "a", "[A]\r\nType=Program\r\n"},
        {"only section", "[规则]\r\nType=Program\r\n", "规则", ""},
        {"password holding the next rule's header",
         "[A]\r\nType=Program\r\nLoadPass=[B]\r\n[B]\r\nType=Program\r\n", "B",
         "[A]\r\nType=Program\r\nLoadPass=[B]\r\n"},
        {"password holding a bracket", "[A]\r\nType=Program\r\nLoadPass=p[q\r\n[B]\r\nType=Program\r\n", "A",
         "[B]\r\nType=Program\r\n"},
    };
    // A section runs from its header line to the next header line. A [B] or a stray [ inside a
    // value does not end it, the section name must match in case, and removing the only section
    // leaves an empty file.
    for (const auto& c : cases) {
        WriteFileBytes(path, c.before);
        RemoveIniSection(path, c.section);
        EXPECT_EQ(ReadFileBytes(path), c.after) << c.label;
    }
    // With the file gone, removal does nothing and does not create it.
    DeleteOneFile(path);
    RemoveIniSection(path, "A");
    EXPECT_FALSE(FileExists(path));
}

TEST_F(ConfigFilesTest, RemoveSectionLeavesAFileThatCannotBeReadAlone) {
    const std::string path = core_.PathOf(paths::kRules);
    const std::string rules = "[A]\r\nType=Program\r\n[B]\r\nType=Program\r\n";
    WriteFileBytes(path, rules);
    {
        // The probe makes reads of this path fail only while it lives, and the inner scope ends it
        // before the check; unable to read, the removal leaves the file as it was.
        testing::TransferProbe fault(path, testing::TransferProbe::Fault::kRead);
        RemoveIniSection(path, "A");
    }
    EXPECT_EQ(ReadFileBytes(path), rules);
}

TEST_F(ConfigFilesTest, TheCleaningMethodDeletesForSevenDaysUnlessTheOptionsSayOtherwise) {
    const struct {
        const char* method;
        const char* days;
        bool recoverable;
        int readDays;
    } cases[] = {
        {nullptr, nullptr, false, 7},     {"Recoverable", "30", true, 30}, {"Delete", "1", false, 1},
        {"recoverable", "90", false, 90}, {"Recoverable", "0", true, 7},   {"Recoverable", "91", true, 7},
        {"Recoverable", "-3", true, 7},   {"Recoverable", "x", true, 7},   {"Recoverable", "", true, 7},
    };
    // Days from 1 to 90 are kept whatever the method; 0, 91, negatives, non-numbers and empty fall
    // back to 7. Only the exact "Recoverable" turns recovery on, so "recoverable" with 90 reads as
    // deleting for 90 days.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method ? c.method : "(none)") + " " + (c.days ? c.days : "(none)"));
        // Deleting the options file first makes each case start from nothing, so the first case
        // sees neither key and gets the defaults.
        DeleteOneFile(core_.PathOf(paths::kOptions));
        if (c.method) {
            WriteIniValue(core_.PathOf(paths::kOptions), "Cleaning", "Method", c.method);
            WriteIniValue(core_.PathOf(paths::kOptions), "Cleaning", "Days", c.days);
        }
        const CleaningMethod method = ReadCleaningMethod(core_);
        EXPECT_EQ(method.recoverable, c.recoverable);
        EXPECT_EQ(method.days, c.readDays);
    }
    // Writing stores the flag as the word "Recoverable" and the days as a decimal string.
    WriteCleaningMethod(core_, {true, 14});
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kOptions), "Cleaning", "Method"), "Recoverable");
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kOptions), "Cleaning", "Days"), "14");
}

// The window's rectangle is read only whole, as numbers, with some width
// and height; the other options of the file stay as they are.
TEST_F(ConfigFilesTest, TheMainWindowsPlaceIsReadOnlyWholeAndBesideTheOtherOptions) {
    const struct {
        const char* left;
        const char* top;
        const char* right;
        const char* bottom;
        const char* maximized;
        bool read;
    } cases[] = {
        {"50", "50", "604", "419", "False", true},   {"-1400", "-20", "-100", "880", "True", true},
        {"10", "10", "900", "700", nullptr, true},   {"10", "10", "900", "700", "true", true},
        {"10", "10", "10", "700", "False", false},   {"10", "700", "900", "10", "False", false},
        {"10", "10", "9x", "700", "False", false},   {"", "10", "900", "700", "False", false},
        {"-", "10", "900", "700", "False", false},   {"10", "10", "1234567", "700", "False", false},
        {"10", "10", "+900", "700", "False", false}, {nullptr, nullptr, nullptr, nullptr, nullptr, false},
    };
    // A place is read only when all four edges are plain integers and right exceeds left and
    // bottom exceeds top. Negative edges pass, while a leading +, letters, a bare -, empty text
    // and 1234567 fail. Maximized is true only for the exact "True", so a missing key or "true"
    // gives false.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left ? c.left : "(none)") + "," + (c.top ? c.top : "(none)") + "," +
                     (c.right ? c.right : "(none)") + "," + (c.bottom ? c.bottom : "(none)"));
        DeleteOneFile(core_.PathOf(paths::kOptions));
        const std::pair<const char*, const char*> keys[] = {{"Left", c.left},
                                                            {"Top", c.top},
                                                            {"Right", c.right},
                                                            {"Bottom", c.bottom},
                                                            {"Maximized", c.maximized}};
        for (const auto& [key, value] : keys) {
            if (value != nullptr) {
                WriteIniValue(core_.PathOf(paths::kOptions), "MainWindow", key, value);
            }
        }
        // Sentinel values show whether a failed read touched the place.
        WindowPlace place{1, 2, 3, 4, false};
        ASSERT_EQ(ReadWindowPlace(core_, place), c.read);
        if (!c.read) {
            EXPECT_EQ(place.left, 1) << "a rectangle not read leaves the place as it was";
            continue;
        }
        EXPECT_EQ(place.left, std::stoi(c.left));
        EXPECT_EQ(place.top, std::stoi(c.top));
        EXPECT_EQ(place.right, std::stoi(c.right));
        EXPECT_EQ(place.bottom, std::stoi(c.bottom));
        EXPECT_EQ(place.maximised, c.maximized != nullptr && std::string(c.maximized) == "True");
    }

    // Other options are written first, so the window write can be shown to leave them in the file.
    WriteAgeLimitDays(core_, 7);
    SetAlwaysSkipRunningPrograms(core_, true);
    WriteWindowPlace(core_, {-300, 20, 1100, 920, true});
    WindowPlace place;
    ASSERT_TRUE(ReadWindowPlace(core_, place));
    EXPECT_EQ(std::vector<int>({place.left, place.top, place.right, place.bottom}),
              std::vector<int>({-300, 20, 1100, 920}));
    EXPECT_TRUE(place.maximised);
    // The flag is stored as the word "True", the form the read above accepts.
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kOptions), "MainWindow", "Maximized"), "True");
    EXPECT_EQ(ReadAgeLimitDays(core_), 7);
    EXPECT_TRUE(AlwaysSkipsRunningPrograms(core_));
}

} // namespace
} // namespace zc
