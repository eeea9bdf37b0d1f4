// Cleaning inside cookie databases built with the browsers' own schemas:
// exactly the kept sites' rows stay, the figures, and a database that is
// damaged, not a database, of another schema or held is left byte for byte.
#include "common/cookie_database.h"
#include "tests/fakes/browser_databases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using fixtures::TempFolder;
using Hosts = std::vector<std::string>;

// Eleven hosts that fall into five sites: google.com (5 rows, with leading dots, subdomains and
// mixed case), notgoogle.com, qq.com, evil.net and baidu.com (3 rows, one host twice). A lookalike
// name and a "google.com." prefix on another domain must not count as google.com.
const Hosts kHosts = {"google.com",    ".google.com", "mail.google.com",     ".mail.google.com",
                      "notgoogle.com", ".qq.com",     "google.com.evil.net", "www.baidu.com",
                      ".baidu.com",    ".baidu.com",  "MAIL.Google.COM"};

// One test parameter for each browser: the kind passed to the cleaner, the fixture that builds a
// real-schema database, and the table and column the tests read the hosts back from.
struct Browser {
    const char* name;
    CookieDatabaseKind kind;
    // Builds a cookie database at the path with one row per host; every test asserts that it
    // returns true before going on.
    bool (*create)(const std::u16string&, const Hosts&);
    const char* table;
    const char* column;
};

const Browser kBrowsers[] = {
    {"Chromium", CookieDatabaseKind::Chromium, fixtures::CreateChromiumCookies, "cookies", "host_key"},
    {"Firefox", CookieDatabaseKind::Firefox, fixtures::CreateFirefoxCookies, "moz_cookies", "host"},
};

// Each test gets its own temporary folder, with the database named "Cookies" inside it.
class CookieDatabaseTest : public ::testing::TestWithParam<Browser> {
  protected:
    TempFolder folder_;
    // This relies on folder_ being declared above path_, so the folder exists before PathOf is
    // called.
    const std::u16string path_ = folder_.PathOf("Cookies");
};

TEST_P(CookieDatabaseTest, KeepsExactlyTheRowsOfKeptSites) {
    const Browser& browser = GetParam();
    ASSERT_TRUE(browser.create(path_, kHosts));
    const CookieCleaning cleaning = CleanCookieDatabase(browser.kind, path_, SiteMatcher({"google.com"}));
    ASSERT_EQ(cleaning.outcome.problem, DatabaseProblem::None) << cleaning.outcome.error;
    // 5 kept rows: google.com, .google.com, mail.google.com, .mail.google.com and MAIL.Google.COM.
    // The 6 deleted rows are the other entries of the 11 hosts.
    EXPECT_EQ(cleaning.rowsKept, 5);
    EXPECT_EQ(cleaning.sitesKept, 1);
    EXPECT_EQ(cleaning.rowsDeleted, 6);
    // notgoogle.com, qq.com, evil.net, baidu.com
    EXPECT_EQ(cleaning.sitesDeleted, 4);
    // Written into the file itself, with no log left beside it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path_ + u"-wal")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path_ + u"-journal")));
    // SQLite's integrity check returns a single row reading 'ok' only when the cleaned file is
    // sound.
    EXPECT_EQ(fixtures::QueryNumber(
                  path_, "SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"),
              1);
    // The hosts come back sorted by byte, so the upper-case host sorts before the lower-case ones.
    EXPECT_EQ(fixtures::HostsIn(path_, browser.table, browser.column),
              (Hosts{".google.com", ".mail.google.com", "MAIL.Google.COM", "google.com", "mail.google.com"}));
}

TEST_P(CookieDatabaseTest, CountsEachCaseOfTheKeptList) {
    const Browser& browser = GetParam();
    const struct {
        std::vector<std::string> kept;
        std::int64_t rowsKept;
        std::int64_t sitesKept;
        std::int64_t sitesDeleted;
    } cases[] = {
        {{}, 0, 0, 5},
        {{"baidu.com", "qq.com"}, 4, 2, 3},
        {{"mail.google.com"}, 3, 1, 5}, // google.com itself and .google.com go
        {{"google.com", "qq.com", "baidu.com", "notgoogle.com", "evil.net"}, 11, 5, 0},
    };
    // A fresh folder and database for each case, so no case sees rows an earlier one deleted.
    for (const auto& c : cases) {
        TempFolder folder;
        const std::u16string path = folder.PathOf("Cookies");
        ASSERT_TRUE(browser.create(path, kHosts));
        const SiteMatcher kept(c.kept);
        const CookieCleaning cleaning = CleanCookieDatabase(browser.kind, path, kept);
        ASSERT_EQ(cleaning.outcome.problem, DatabaseProblem::None) << cleaning.outcome.error;
        EXPECT_EQ(cleaning.rowsKept, c.rowsKept);
        // kHosts has 11 rows, so whatever is not kept must be counted as deleted.
        EXPECT_EQ(cleaning.rowsDeleted, 11 - c.rowsKept);
        EXPECT_EQ(cleaning.sitesKept, c.sitesKept);
        EXPECT_EQ(cleaning.sitesDeleted, c.sitesDeleted);
        // Beyond the counts, every row left must be one the matcher keeps. Together with the size
        // check, this means the kept rows are exactly the matching ones.
        const Hosts left = fixtures::HostsIn(path, browser.table, browser.column);
        EXPECT_EQ(static_cast<std::int64_t>(left.size()), c.rowsKept);
        for (const std::string& host : left) {
            EXPECT_TRUE(kept.Keeps(host)) << host;
        }
    }
}

// Each damaged form below must be reported as Damaged with a message, have nothing deleted, and
// stay byte for byte as written.
TEST_P(CookieDatabaseTest, LeavesADatabaseItRefusesByteForByte) {
    const Browser& browser = GetParam();
    ASSERT_TRUE(browser.create(path_, kHosts));
    const std::string good = fixtures::FileBytes(path_);
    // The size checks make sure the built file has whole 4096-byte pages, so the last page can be
    // located and the truncation case ends mid-page.
    ASSERT_GT(good.size(), 1024u);
    ASSERT_EQ(good.size() % 4096, 0u);
    std::string damagedPage = good;
    // The last page is a b-tree page of the cookie table or its index: no such page type.
    damagedPage[good.size() - 4096] = '\x07';
    const struct {
        const char* what;
        std::string bytes;
        DatabaseProblem problem;
    } cases[] = {
        {"garbage header", "garbage" + good.substr(7), DatabaseProblem::Damaged},
        {"truncated", good.substr(0, good.size() / 2 + 100), DatabaseProblem::Damaged},
        {"damaged page", damagedPage, DatabaseProblem::Damaged},
        {"not a database", std::string(8192, 'z'), DatabaseProblem::Damaged},
        {"empty file", "", DatabaseProblem::Damaged},
    };
    for (const auto& c : cases) {
        // Every case overwrites the same path, so each one starts only from its own bytes.
        ASSERT_TRUE(fixtures::WriteFile(path_, c.bytes));
        const CookieCleaning cleaning = CleanCookieDatabase(browser.kind, path_, SiteMatcher({"google.com"}));
        EXPECT_EQ(cleaning.outcome.problem, c.problem) << c.what << ": " << cleaning.outcome.error;
        EXPECT_FALSE(cleaning.outcome.error.empty()) << c.what;
        EXPECT_EQ(cleaning.rowsDeleted, 0) << c.what;
        EXPECT_TRUE(fixtures::FileBytes(path_) == c.bytes) << c.what;
    }
}

TEST_P(CookieDatabaseTest, RefusesTheOtherBrowsersDatabaseUnchanged) {
    const Browser& browser = GetParam();
    // Picks the other entry of kBrowsers (Firefox when testing Chromium, otherwise Chromium); this
    // depends on the array's order.
    const Browser& other = kBrowsers[browser.kind == CookieDatabaseKind::Chromium ? 1 : 0];
    ASSERT_TRUE(other.create(path_, kHosts));
    const std::string before = fixtures::FileBytes(path_);
    const CookieCleaning cleaning = CleanCookieDatabase(browser.kind, path_, SiteMatcher({"google.com"}));
    EXPECT_EQ(cleaning.outcome.problem, DatabaseProblem::UnexpectedSchema);
    EXPECT_NE(cleaning.outcome.error.find("no table"), std::string::npos) << cleaning.outcome.error;
    EXPECT_TRUE(fixtures::FileBytes(path_) == before);
    // Exactly one entry in the folder: refusing left no journal, log or copy beside the database.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_P(CookieDatabaseTest, RefusesADatabaseWithATriggerUnchanged) {
    const Browser& browser = GetParam();
    ASSERT_TRUE(browser.create(path_, kHosts));
    {
        SqliteDatabase database;
        ASSERT_TRUE(database.Open(path_, DatabaseOpen::Exclusive));
        ASSERT_TRUE(database.Execute(std::string("CREATE TRIGGER keep_evil AFTER DELETE ON ") +
                                     browser.table + " BEGIN SELECT 1; END"));
        // The checkpoint on close writes the trigger into the main file, so the "before" bytes
        // already contain it.
        database.CheckpointOnClose(true);
    }
    const std::string before = fixtures::FileBytes(path_);
    const CookieCleaning cleaning = CleanCookieDatabase(browser.kind, path_, SiteMatcher({"google.com"}));
    EXPECT_EQ(cleaning.outcome.problem, DatabaseProblem::UnexpectedSchema);
    // Any trigger on the table is refused, not only one on delete. The message names the trigger.
    EXPECT_EQ(cleaning.outcome.error, "a trigger keep_evil");
    EXPECT_TRUE(fixtures::FileBytes(path_) == before);
}

TEST_P(CookieDatabaseTest, LeavesADatabaseAnotherProgramHolds) {
    const Browser& browser = GetParam();
    ASSERT_TRUE(browser.create(path_, kHosts));
    // Stays open until it is closed below. Its uncommitted-free UPDATE still takes the lock that
    // the cleaner must run into.
    SqliteDatabase browserHolds;
    ASSERT_TRUE(browserHolds.Open(path_, DatabaseOpen::Exclusive));
    ASSERT_TRUE(browserHolds.Execute(std::string("UPDATE ") + browser.table + " SET name = name"));
    const CookieCleaning cleaning = CleanCookieDatabase(browser.kind, path_, SiteMatcher({"google.com"}));
    EXPECT_EQ(cleaning.outcome.problem, DatabaseProblem::CannotOpen);
    EXPECT_NE(cleaning.outcome.error.find("locked"), std::string::npos) << cleaning.outcome.error;
    // Once the lock is released, all 11 rows are still present: the refused cleaning deleted none
    // of them.
    browserHolds.Close();
    EXPECT_EQ(fixtures::HostsIn(path_, browser.table, browser.column).size(), kHosts.size());
}

TEST_P(CookieDatabaseTest, ListsSitesWithTheirRows) {
    const Browser& browser = GetParam();
    ASSERT_TRUE(browser.create(path_, kHosts));
    const std::string before = fixtures::FileBytes(path_);
    const CookieSiteList list = ListCookieSites(browser.kind, path_);
    ASSERT_TRUE(list.read) << list.error;
    EXPECT_FALSE(list.fromMainFileOnly);
    std::vector<std::pair<std::string, std::int64_t>> sites;
    for (const CookieSite& site : list.sites) {
        sites.emplace_back(site.site, site.rows);
    }
    EXPECT_EQ(
        sites,
        (std::vector<std::pair<std::string, std::int64_t>>{
            {"baidu.com", 3}, {"evil.net", 1}, {"google.com", 5}, {"notgoogle.com", 1}, {"qq.com", 1}}));
    // Listing only reads: the file is unchanged.
    EXPECT_TRUE(fixtures::FileBytes(path_) == before);
    // Nothing beside it either: no log nor shared memory file of the listing's own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_P(CookieDatabaseTest, ListsTheMainFileOfADatabaseAnotherProgramHolds) {
    const Browser& browser = GetParam();
    // Only two rows, so the held change is simple to tell apart: b.com becomes c.com.
    ASSERT_TRUE(browser.create(path_, {"a.com", "b.com"}));
    SqliteDatabase browserHolds;
    ASSERT_TRUE(browserHolds.Open(path_, DatabaseOpen::Exclusive));
    ASSERT_TRUE(browserHolds.Execute(std::string("UPDATE ") + browser.table + " SET " + browser.column +
                                     " = 'c.com' WHERE " + browser.column + " = 'b.com'"));
    const CookieSiteList list = ListCookieSites(browser.kind, path_);
    ASSERT_TRUE(list.read) << list.error;
    std::vector<std::string> sites;
    for (const CookieSite& site : list.sites) {
        sites.push_back(site.site);
    }
    // Firefox's change is still in its write-ahead log, which the listing cannot read while it is held.
    const bool inLog = browser.kind == CookieDatabaseKind::Firefox;
    // For Chromium the listing already sees c.com and reports reading the whole database.
    EXPECT_EQ(list.fromMainFileOnly, inLog);
    EXPECT_EQ(sites, (std::vector<std::string>{"a.com", inLog ? "b.com" : "c.com"}));
}

TEST_P(CookieDatabaseTest, ListingSaysWhyADatabaseCannotBeRead) {
    const Browser& browser = GetParam();
    // One page of 'z' bytes has no SQLite header.
    ASSERT_TRUE(fixtures::WriteFile(path_, std::string(4096, 'z')));
    const CookieSiteList list = ListCookieSites(browser.kind, path_);
    EXPECT_FALSE(list.read);
    EXPECT_TRUE(list.sites.empty());
    EXPECT_NE(list.error.find("not a database"), std::string::npos) << list.error;
    // A missing file is also not read, with no site listed.
    EXPECT_FALSE(ListCookieSites(browser.kind, folder_.PathOf("missing")).read);
}

// Each instance is named after its browser, so a failure shows which schema it was.
INSTANTIATE_TEST_SUITE_P(Browsers, CookieDatabaseTest, ::testing::ValuesIn(kBrowsers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeCookieSites, AddsRowsOfTheSameSiteAndKeepsTheOrder) {
    std::vector<CookieSite> all = {{"b.com", 2}};
    // b.com's 2 rows and 3 rows add up to 5, and the new sites a.com and c.com join it.
    MergeCookieSites(all, {{"a.com", 1}, {"b.com", 3}, {"c.com", 4}});
    // A second merge adds to an existing site: a.com becomes 1 + 10 = 11 rows.
    MergeCookieSites(all, {{"a.com", 10}});
    // The result ends in site-name order, a.com, b.com then c.com, even though b.com came first.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].site, "a.com");
    EXPECT_EQ(all[0].rows, 11);
    EXPECT_EQ(all[1].rows, 5);
    EXPECT_EQ(all[2].site, "c.com");
}

} // namespace
} // namespace zc
