// zc cookies: the cookie keep list edited and imported from the command line,
// stored as UTF-8, and the sites of the browsers' profiles listed with it.
#include "cleaner/browsers/browser_profiles.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/console/console_fixture.h"
#include "tests/fakes/browser_databases.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace zc::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Reads the keep list file raw, so the test sees the exact bytes stored.
class ConsoleCookiesTest : public ConsoleTest {
  protected:
    std::string StoredList() const { return ReadFileBytes(programFolder_ / "Bin\\Config\\CookieKeep.txt"); }
};

TEST_F(ConsoleCookiesTest, AddsListsAndRemovesSitesAndRefusesWhatIsNoSite) {
    const ConsoleRun empty = Zc(L"cookies keep list");
    EXPECT_EQ(empty.exitCode, 0u);
    EXPECT_EQ(LinesOf(empty.out), Lines{"Cookie 保留列表是空的。"});

    const ConsoleRun added = Zc(L"cookies keep add https://www.Google.com/ 例子.中国 mail.qq.com");
    EXPECT_EQ(added.exitCode, 0u) << added.err;
    EXPECT_EQ(LinesOf(added.out),
              (Lines{"已加入 Cookie 保留列表：google.com", "已加入 Cookie 保留列表：例子.中国",
                     "已加入 Cookie 保留列表：mail.qq.com"}));
    // Stored one site per CRLF line, with non-ASCII names in UTF-8, while console output stays
    // GBK.
    EXPECT_EQ(StoredList(),
              "google.com\r\n\xE4\xBE\x8B\xE5\xAD\x90.\xE4\xB8\xAD\xE5\x9B\xBD\r\nmail.qq.com\r\n");

    // .GOOGLE.com normalizes to an entry already present and is reported on standard output. "not
    // a site" is refused on standard error, and that refusal gives code 2.
    const ConsoleRun refused = Zc(L"cookies keep add \"not a site\" .GOOGLE.com");
    EXPECT_EQ(refused.exitCode, 2u);
    EXPECT_EQ(LinesOf(refused.out), Lines{"Cookie 保留列表中已有：google.com"});
    EXPECT_EQ(LinesOf(refused.err).at(0).rfind("未加入“not a site”：这不是网站名称", 0), 0u) << refused.err;

    const ConsoleRun removed = Zc(L"cookies keep remove www.google.com qq.com");
    EXPECT_EQ(removed.exitCode, 1u);
    EXPECT_EQ(LinesOf(removed.out), Lines{"已从 Cookie 保留列表删除：www.google.com"});
    EXPECT_NE(removed.err.find("Cookie 保留列表中没有“qq.com”"), std::string::npos) << removed.err;
    EXPECT_EQ(LinesOf(Zc(L"cookies keep list").out), (Lines{"例子.中国", "mail.qq.com"}));

    // Missing or extra words after cookies are usage faults with code 2.
    for (const wchar_t* wrong : {L"cookies", L"cookies frob", L"cookies keep", L"cookies keep add",
                                 L"cookies keep list x", L"cookies keep import", L"cookies list x"}) {
        EXPECT_EQ(Zc(wrong).exitCode, 2u) << wrong;
    }
}

TEST_F(ConsoleCookiesTest, ImportsTheListsOtherCleanersExport) {
    ASSERT_EQ(Zc(L"cookies keep add qq.com").exitCode, 0u);
    // Import reads CookiesToSave under [Options], split at |, and strips wildcards and leading
    // dots. qq.com is already kept, so 2 sites are added, after the existing entry and in file
    // order.
    const std::string file =
        PlaceFile("导出.ini", "[Options]\r\nCookiesToSave=*google.com*|qq.com|*.bing.com\r\nOther=1\r\n");
    const ConsoleRun imported = Zc(ToWide("cookies keep import \"" + file + "\""));
    EXPECT_EQ(imported.exitCode, 0u) << imported.err;
    EXPECT_EQ(LinesOf(imported.out),
              Lines{"从 " + file + " 加入 Cookie 保留列表 2 个网站，1 个已在列表中。"});
    EXPECT_EQ(LinesOf(Zc(L"cookies keep list").out), (Lines{"qq.com", "google.com", "bing.com"}));

    // A file without CookiesToSave and a file that cannot be read both end with code 1 and leave
    // the three entries untouched.
    const std::string none = PlaceFile("none.ini", "[Options]\r\nCookiesToKeep=a.com\r\n");
    const ConsoleRun nothing = Zc(ToWide("cookies keep import \"" + none + "\""));
    EXPECT_EQ(nothing.exitCode, 1u);
    EXPECT_NE(nothing.err.find("文件中没有 CookiesToSave= 列出的网站"), std::string::npos) << nothing.err;
    const ConsoleRun missing = Zc(ToWide("cookies keep import \"" + (files_ / "missing.ini") + "\""));
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_NE(missing.err.find("无法读取文件"), std::string::npos) << missing.err;
    EXPECT_EQ(LinesOf(Zc(L"cookies keep list").out).size(), 3u);
}

// Profiles planted in this user's own folders, where zc looks, and removed again.
class PlantedProfiles {
  public:
    // Plants a Vivaldi profile, whose Chromium cookie database holds three hosts, under local app
    // data. It also plants a Waterfox profile, whose Firefox database holds two hosts and which
    // profiles.ini points to by a relative path, under roaming app data. created_ is true only if
    // all three writes succeed.
    PlantedProfiles() {
        const BrowserRoots roots = BrowserRootsOfThisUser();
        vivaldi_ = fs::path(roots.localAppData) / "Vivaldi";
        waterfox_ = fs::path(roots.roamingAppData) / "Waterfox";
        const fs::path chromium = vivaldi_ / "User Data" / "Default" / "Network";
        const fs::path firefox = waterfox_ / "Profiles" / "w";
        fs::create_directories(chromium);
        fs::create_directories(firefox);
        created_ = fixtures::CreateChromiumCookies((chromium / "Cookies").u16string(),
                                                   {"google.com", ".mail.google.com", ".qq.com"}) &&
                   fixtures::CreateFirefoxCookies((firefox / "cookies.sqlite").u16string(),
                                                  {".google.com", "bing.com"}) &&
                   fixtures::WriteFile((waterfox_ / "profiles.ini").u16string(),
                                       "[Profile0]\r\nIsRelative=1\r\nPath=Profiles/w\r\n");
    }
    // Removes both browser folders, ignoring errors, so whatever part was planted is removed.
    ~PlantedProfiles() {
        std::error_code ignored;
        fs::remove_all(vivaldi_, ignored);
        fs::remove_all(waterfox_, ignored);
    }
    bool Created() const { return created_; }

  private:
    fs::path vivaldi_;
    fs::path waterfox_;
    bool created_ = false;
};

TEST_F(ConsoleCookiesTest, ListsTheSitesOfEveryProfileWithTheKeptOnesMarked) {
    const PlantedProfiles profiles;
    ASSERT_TRUE(profiles.Created());
    ASSERT_EQ(Zc(L"cookies keep add google.com").exitCode, 0u);

    // Hosts group by site: google.com gathers google.com, .mail.google.com and .google.com, 3 in
    // all, and is marked kept. Sites are sorted by name, and the totals are 5 cookies from 2
    // profiles.
    const ConsoleRun list = Zc(L"cookies list");
    EXPECT_EQ(list.exitCode, 0u) << list.err;
    EXPECT_EQ(LinesOf(list.out), (Lines{"bing.com  1 条", "google.com  3 条（保留）", "qq.com  1 条",
                                        "共 3 个网站的 5 条 Cookie，来自 2 个浏览器配置文件。"}));

    const ConsoleRun json = Zc(L"cookies list --json");
    ASSERT_EQ(json.exitCode, 0u) << json.err;
    const auto document = nlohmann::json::parse(json.out);
    // JSON sites keep the text order, so index 1 is google.com. The Waterfox profile counts 2
    // sites, google.com and bing.com.
    ASSERT_EQ(document["sites"].size(), 3u);
    EXPECT_EQ(document["sites"][1]["site"], "google.com");
    EXPECT_EQ(document["sites"][1]["cookies"], 3);
    EXPECT_EQ(document["sites"][1]["kept"], true);
    EXPECT_EQ(document["sites"][2]["kept"], false);
    ASSERT_EQ(document["profiles"].size(), 2u);
    EXPECT_EQ(document["profiles"][0]["browser"], "Vivaldi");
    EXPECT_EQ(document["profiles"][0]["family"], "chromium");
    EXPECT_EQ(document["profiles"][0]["read"], true);
    EXPECT_EQ(document["profiles"][1]["browser"], "Waterfox");
    EXPECT_EQ(document["profiles"][1]["sites"], 2);
}

} // namespace
} // namespace zc::testing
