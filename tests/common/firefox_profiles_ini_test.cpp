// The profiles a Firefox-family profiles.ini lists and where their folders are.
#include "common/firefox_profiles_ini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

// The folder holding profiles.ini. Relative profile paths are joined to it.
const std::u16string kRoot = u"C:\\Users\\a\\AppData\\Roaming\\Mozilla\\Firefox";

TEST(FirefoxProfilesIni, FindsRelativeAndAbsoluteProfiles) {
    // This file has a byte order mark, an Install section that is not a profile, Profile1 listed
    // before Profile0, and a non-ASCII name with an absolute path.
    const std::string file = "\xEF\xBB\xBF[Install308046B0AF4A39CB]\r\n"
                             "Default=Profiles/zzzz.default-release\r\n"
                             "Locked=1\r\n\r\n"
                             "[Profile1]\r\n"
                             "Name=default\r\n"
                             "IsRelative=1\r\n"
                             "Path=Profiles/abcd.default\r\n"
                             "Default=1\r\n\r\n"
                             "[Profile0]\r\n"
                             "Name=\xE5\xB7\xA5\xE4\xBD\x9C\r\n"
                             "IsRelative=0\r\n"
                             "Path=D:\\Firefox\\\xE5\xB7\xA5\xE4\xBD\x9C\r\n\r\n"
                             "[General]\r\n"
                             "StartWithLastProfile=1\r\n"
                             "Version=2\r\n";
    const std::vector<FirefoxProfileEntry> profiles = ParseFirefoxProfilesIni(file, kRoot);
    ASSERT_EQ(profiles.size(), 2u);
    // Profiles come back in file order, not by section number. The relative path's slashes become
    // backslashes after the root.
    EXPECT_EQ(profiles[0].name, "default");
    EXPECT_EQ(profiles[0].folder, kRoot + u"\\Profiles\\abcd.default");
    EXPECT_TRUE(profiles[0].isDefault);
    EXPECT_EQ(profiles[1].name, "\xE5\xB7\xA5\xE4\xBD\x9C");
    // An absolute path is kept as written, converted from the file's UTF-8 to UTF-16.
    EXPECT_EQ(profiles[1].folder, u"D:\\Firefox\\\u5DE5\u4F5C");
    EXPECT_FALSE(profiles[1].isDefault);
}

// A section with no path or an empty path is skipped. Section names and keys are matched
// regardless of case, and values are trimmed. A path without IsRelative=1 is taken as written,
// with its slash converted. The sections "ProfileX" and "Profile" and an unclosed header are not
// profiles. A last line with no newline is still read.
TEST(FirefoxProfilesIni, ReadsLooseSpellingAndSkipsSectionsWithoutAPath) {
    const struct {
        std::string file;
        std::vector<std::u16string> folders;
    } cases[] = {
        {"", {}},
        {"[Profile0]\nName=x\nIsRelative=1\n", {}},
        {"[Profile0]\nPath=\n", {}},
        {"[profile0]\n path = Profiles/a \n isrelative = 1 \n", {kRoot + u"\\Profiles\\a"}},
        {"[Profile0]\nPath=Profiles/a\n", {u"Profiles\\a"}}, // without IsRelative=1, as written
        {"[ProfileX]\nIsRelative=1\nPath=x\n[Profile]\nIsRelative=1\nPath=y\n", {}},
        {"[Profile0]\nIsRelative=1\nPath=a\n[Profile1]\nIsRelative=1\nPath=b",
         {kRoot + u"\\a", kRoot + u"\\b"}},
        {"[Profile0\nIsRelative=1\nPath=a\n", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> folders;
        for (const FirefoxProfileEntry& profile : ParseFirefoxProfilesIni(c.file, kRoot)) {
            folders.push_back(profile.folder);
        }
        EXPECT_EQ(folders, c.folders) << c.file;
    }
}

// A root that already ends in a backslash gets no second separator.
TEST(FirefoxProfilesIni, JoinsToARootEndingInASeparator) {
    const auto profiles =
        ParseFirefoxProfilesIni("[Profile0]\nIsRelative=1\nPath=Profiles/a\n", u"C:\\Zen\\");
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].folder, u"C:\\Zen\\Profiles\\a");
}

} // namespace
} // namespace zc
