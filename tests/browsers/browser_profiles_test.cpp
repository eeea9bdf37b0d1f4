// Browser profiles found below made-up user folders: each Chromium-family
// browser's profiles by their cookie database, Firefox-family profiles
// through profiles.ini, with their names, files and programs.
#include "cleaner/browsers/browser_profiles.h"
#include "tests/fakes/browser_databases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zc {
namespace {

namespace fs = std::filesystem;

// Each test plants files below the temporary folder and searches the Local and Roaming folders
// under it.
class BrowserProfilesTest : public ::testing::Test {
  protected:
    // An empty file (or one with the bytes) at the path below the user folders.
    void Plant(const std::string& relative, const std::string& bytes = "") const {
        // The relative path is UTF-8, and missing parent folders are created first.
        const fs::path path = Root() / fs::u8path(relative);
        fs::create_directories(path.parent_path());
        // On failure, ASSERT_TRUE ends only this helper, so the calling test keeps running.
        ASSERT_TRUE(fixtures::WriteFile(path.u16string(), bytes));
    }

    fs::path Root() const { return folder_.Path() / fs::u8path("\xE7\x94\xA8\xE6\x88\xB7"); }
    std::u16string Local() const { return (Root() / "Local").u16string(); }
    std::u16string Roaming() const { return (Root() / "Roaming").u16string(); }
    // Local comes before Roaming in the roots handed to the search.
    std::vector<BrowserProfile> Find() const { return FindBrowserProfiles({Local(), Roaming()}); }

    fixtures::TempFolder folder_;
};

TEST_F(BrowserProfilesTest, FindsChromiumProfilesByTheirCookieDatabase) {
    Plant("Local/Google/Chrome/User Data/Default/Network/Cookies");
    Plant("Local/Google/Chrome/User Data/Profile 2/Cookies"); // an older profile
    Plant("Local/Google/Chrome/User Data/Profile 3/Network/Cookies");
    // With both locations present, the expected cookies path is Network/Cookies.
    Plant("Local/Google/Chrome/User Data/Profile 3/Cookies");
    // Crashpad and Local State hold no cookies and must not become profiles.
    Plant("Local/Google/Chrome/User Data/Crashpad/settings.dat");
    Plant("Local/Google/Chrome/User Data/Local State");
    Plant("Local/Microsoft/Edge SxS/User Data/Default/Network/Cookies");
    Plant("Roaming/360se6/User Data/Default/Network/Cookies");
    Plant("Local/Tencent/QQBrowser/User Data/Default/Cookies");
    // Opera's profile is the Opera Stable folder itself, with no User Data or Default below it.
    Plant("Roaming/Opera Software/Opera Stable/Network/Cookies");
    Plant("Local/Yandex/YandexBrowser/User Data/Default/Network/Cookies");
    Plant("Local/Vivaldi/User Data/Default/History"); // no cookies: not a profile here

    // The expected order differs from the planting order, so it pins the order that
    // FindBrowserProfiles itself returns.
    const std::vector<BrowserProfile> profiles = Find();
    const fs::path chrome = Root() / "Local/Google/Chrome/User Data";
    const struct {
        const char* browser;
        std::u16string folder;
        std::u16string cookies;
        std::u16string process;
    } expected[] = {
        {"Google Chrome", (chrome / "Default").u16string(), (chrome / "Default/Network/Cookies").u16string(),
         u"chrome.exe"},
        {"Google Chrome", (chrome / "Profile 2").u16string(), (chrome / "Profile 2/Cookies").u16string(),
         u"chrome.exe"},
        {"Google Chrome", (chrome / "Profile 3").u16string(),
         (chrome / "Profile 3/Network/Cookies").u16string(), u"chrome.exe"},
        {"Microsoft Edge Canary", (Root() / "Local/Microsoft/Edge SxS/User Data/Default").u16string(), u"",
         u"msedge.exe"},
        {"Opera", (Root() / "Roaming/Opera Software/Opera Stable").u16string(), u"", u"opera.exe"},
        {"360 安全浏览器", (Root() / "Roaming/360se6/User Data/Default").u16string(), u"", u"360se.exe"},
        {"QQ 浏览器", (Root() / "Local/Tencent/QQBrowser/User Data/Default").u16string(), u"",
         u"QQBrowser.exe"},
        {"Yandex", (Root() / "Local/Yandex/YandexBrowser/User Data/Default").u16string(), u"",
         u"browser.exe"},
    };
    // Eight profiles: three for Chrome, one for each of the other five browsers, and none for
    // Vivaldi.
    ASSERT_EQ(profiles.size(), std::size(expected));
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const auto& want = expected[i];
        EXPECT_EQ(profiles[i].browser, want.browser) << i;
        EXPECT_EQ(profiles[i].family, BrowserFamily::Chromium) << i;
        EXPECT_EQ(fs::path(profiles[i].folder), fs::path(want.folder)) << i;
        // Every profile's cookies file must exist; an empty expected path means only its existence
        // is checked.
        EXPECT_TRUE(fs::exists(fs::path(profiles[i].cookies))) << i;
        if (!want.cookies.empty()) {
            EXPECT_EQ(fs::path(profiles[i].cookies), fs::path(want.cookies)) << i;
        }
        // No Chromium profile here has a places path.
        EXPECT_EQ(profiles[i].places, u"") << i;
        EXPECT_EQ(profiles[i].processes, std::vector<std::u16string>{want.process}) << i;
    }
}

TEST_F(BrowserProfilesTest, FindsFirefoxProfilesThroughProfilesIni) {
    const std::string elsewhere = (folder_.Path() / "D" / "Profile").u8string();
    // Three profiles: a relative one with both databases, an absolute one with only places, and
    // one whose folder is never made.
    Plant("Roaming/Mozilla/Firefox/profiles.ini",
          "[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=Profiles/"
          "a.default-release\r\nDefault=1\r\n"
          "[Profile1]\r\nName=elsewhere\r\nIsRelative=0\r\nPath=" +
              elsewhere +
              "\r\n"
              "[Profile2]\r\nName=gone\r\nIsRelative=1\r\nPath=Profiles/gone\r\n");
    Plant("Roaming/Mozilla/Firefox/Profiles/a.default-release/cookies.sqlite");
    Plant("Roaming/Mozilla/Firefox/Profiles/a.default-release/places.sqlite");
    fs::create_directories(fs::u8path(elsewhere));
    ASSERT_TRUE(fixtures::WriteFile((fs::u8path(elsewhere) / "places.sqlite").u16string(), ""));
    // Zen's profiles.ini uses bare newlines and has no Name line, yet still yields a profile.
    Plant("Roaming/zen/profiles.ini", "[Profile0]\nIsRelative=1\nPath=Profiles/z\n");
    Plant("Roaming/zen/Profiles/z/cookies.sqlite");
    Plant("Roaming/Floorp/Profiles/unlisted/cookies.sqlite"); // no profiles.ini

    const std::vector<BrowserProfile> profiles = Find();
    // The gone profile and the unlisted Floorp one are left out, leaving Profile0, Profile1 and
    // Zen in that order.
    ASSERT_EQ(profiles.size(), 3u);
    const fs::path firefox = Root() / "Roaming/Mozilla/Firefox/Profiles/a.default-release";
    EXPECT_EQ(profiles[0].browser, "Firefox");
    EXPECT_EQ(profiles[0].family, BrowserFamily::Firefox);
    EXPECT_EQ(fs::path(profiles[0].cookies), firefox / "cookies.sqlite");
    EXPECT_EQ(fs::path(profiles[0].places), firefox / "places.sqlite");
    EXPECT_EQ(profiles[0].processes, std::vector<std::u16string>{u"firefox.exe"});
    EXPECT_EQ(profiles[1].browser, "Firefox");
    // A profile without cookies.sqlite is still listed, with an empty cookies path.
    EXPECT_EQ(profiles[1].cookies, u"");
    EXPECT_EQ(fs::path(profiles[1].places), fs::u8path(elsewhere) / "places.sqlite");
    EXPECT_EQ(profiles[2].browser, "Zen");
    EXPECT_EQ(fs::path(profiles[2].cookies), Root() / "Roaming/zen/Profiles/z/cookies.sqlite");
    EXPECT_EQ(profiles[2].places, u"");
}

TEST_F(BrowserProfilesTest, FindsNothingWithoutBrowsers) {
    EXPECT_TRUE(Find().empty());
    // Empty root paths also yield no profiles.
    EXPECT_TRUE(FindBrowserProfiles({u"", u""}).empty());
}

// Runs against the current user's real folders: both must exist and differ.
TEST(BrowserRoots, AreTheUsersOwnFolders) {
    const BrowserRoots roots = BrowserRootsOfThisUser();
    EXPECT_TRUE(fs::is_directory(fs::path(roots.localAppData)));
    EXPECT_TRUE(fs::is_directory(fs::path(roots.roamingAppData)));
    EXPECT_NE(roots.localAppData, roots.roamingAppData);
}

} // namespace
} // namespace zc
