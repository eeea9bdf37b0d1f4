// Firefox history cleaned inside places.sqlite (built with Firefox's own
// schema): every bookmark stays with its address, no visit does, and what
// belonged to the places that went goes with them.
#include "common/firefox_history.h"
#include "tests/fakes/browser_databases.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

using fixtures::QueryNumber;
using fixtures::TempFolder;

// Each test starts from a fresh places.sqlite built with Firefox's schema.
class FirefoxHistoryTest : public ::testing::Test {
  protected:
    // ASSERT in SetUp stops the test body from running if the fixture cannot be built.
    void SetUp() override { ASSERT_TRUE(fixtures::CreateFirefoxPlaces(path_)); }

    // Runs a query on the test database that returns a single number.
    std::int64_t Number(const std::string& sql) const { return QueryNumber(path_, sql); }

    TempFolder folder_;
    // The folder is declared first, so it exists before path_ is built from it.
    const std::u16string path_ = folder_.PathOf("places.sqlite");
};

TEST_F(FirefoxHistoryTest, KeepsEveryBookmarkAndNoVisit) {
    const HistoryCleaning cleaning = CleanFirefoxHistory(path_);
    ASSERT_EQ(cleaning.outcome.problem, DatabaseProblem::None) << cleaning.outcome.error;
    // Every one of the 8 visits goes. Only the 3 places with a bookmark stay, and the other 4
    // places are deleted.
    EXPECT_EQ(cleaning.visitsDeleted, 8);
    EXPECT_EQ(cleaning.bookmarksKept, 3);
    EXPECT_EQ(cleaning.placesDeleted, 4);

    EXPECT_EQ(Number("SELECT COUNT(*) FROM moz_historyvisits"), 0);
    // All 6 bookmark rows stay, but only 3 of them point at a place.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM moz_bookmarks"), 6);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM moz_bookmarks b JOIN moz_places p ON p.id = b.fk"), 3);
    // The comparison yields 1 only if the places left are exactly ids 2, 4 and 6, in order.
    EXPECT_EQ(Number("SELECT group_concat(id) = '2,4,6' FROM (SELECT id FROM moz_places ORDER BY id)"), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM moz_keywords k JOIN moz_places p ON p.id = k.place_id"), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM moz_items_annos"), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
}

TEST_F(FirefoxHistoryTest, KeptPlacesLoseTheirVisitFigures) {
    ASSERT_EQ(CleanFirefoxHistory(path_).outcome.problem, DatabaseProblem::None);
    // All 3 kept places have their visit figures reset to no visits and are marked for
    // recalculation.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM moz_places WHERE visit_count = 0 AND last_visit_date IS NULL AND "
                     "frecency = 0 AND typed = 0 AND recalc_frecency = 1"),
              3);
    // The addresses and titles themselves stay as they were.
    EXPECT_EQ(
        Number("SELECT COUNT(*) FROM moz_places WHERE url = 'https://www.qq.com/news' AND title = 'News' "
               "AND foreign_count = 2"),
        1);
}

TEST_F(FirefoxHistoryTest, WhatBelongedToTheDeletedPlacesGoes) {
    ASSERT_EQ(CleanFirefoxHistory(path_).outcome.problem, DatabaseProblem::None);
    const struct {
        const char* sql;
        std::int64_t count;
    } cases[] = {
        {"SELECT COUNT(*) FROM moz_annos", 1}, // place 2's
        {"SELECT COUNT(*) FROM moz_annos WHERE place_id = 2", 1},
        {"SELECT COUNT(*) FROM moz_inputhistory", 0},
        {"SELECT COUNT(*) FROM moz_places_metadata", 0},
        {"SELECT COUNT(*) FROM moz_places_metadata_search_queries", 0},
        // example.net had only places that went; the other two origins stay, to be recalculated.
        {"SELECT COUNT(*) FROM moz_origins", 2},
        {"SELECT COUNT(*) FROM moz_origins WHERE host = 'example.net'", 0},
        {"SELECT COUNT(*) FROM moz_origins WHERE frecency = 0 AND recalc_frecency = 1", 2},
        {"SELECT COUNT(*) FROM moz_places WHERE origin_id NOT IN (SELECT id FROM moz_origins)", 0},
        {"SELECT COUNT(*) FROM moz_meta", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Number(c.sql), c.count) << c.sql;
    }
}

// A schema with only moz_places, moz_historyvisits and moz_bookmarks must still clean.
TEST_F(FirefoxHistoryTest, CleansAnOlderSchemaWithoutTheOptionalTables) {
    TempFolder folder;
    const std::u16string path = folder.PathOf("places.sqlite");
    {
        SqliteDatabase database;
        ASSERT_TRUE(database.Create(path));
        ASSERT_TRUE(database.Execute(
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host "
            "LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER "
            "DEFAULT 0 "
            "NOT NULL, favicon_id INTEGER, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER );"
            "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, "
            "visit_date INTEGER, visit_type INTEGER, session INTEGER);"
            "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, "
            "parent "
            "INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded "
            "INTEGER, "
            "lastModified INTEGER);"
            "INSERT INTO moz_places (id, url, visit_count, last_visit_date) VALUES (1, 'a', 3, 5), (2, 'b', "
            "1, 6);"
            "INSERT INTO moz_historyvisits (place_id, visit_date) VALUES (1, 5), (2, 6), (1, 7);"
            "INSERT INTO moz_bookmarks (type, fk, parent) VALUES (1, 2, 0);"));
    }
    const HistoryCleaning cleaning = CleanFirefoxHistory(path);
    ASSERT_EQ(cleaning.outcome.problem, DatabaseProblem::None) << cleaning.outcome.error;
    EXPECT_EQ(cleaning.visitsDeleted, 3);
    EXPECT_EQ(cleaning.placesDeleted, 1);
    EXPECT_EQ(cleaning.bookmarksKept, 1);
    // QueryNumber returns the id, so this checks that the one place with no visits left is id 2.
    EXPECT_EQ(QueryNumber(path, "SELECT id FROM moz_places WHERE visit_count = 0"), 2);
}

TEST_F(FirefoxHistoryTest, RefusesADatabaseWithoutTheHistoryTablesUnchangedWithItsLog) {
    TempFolder folder;
    const std::u16string path = folder.PathOf("cookies.sqlite");
    ASSERT_TRUE(fixtures::CreateFirefoxCookies(path, {"a.com"}));
    {
        // A browser that ended without writing its last change into the file.
        SqliteDatabase browser;
        // Opened exclusively, and closed at the end of the scope with the update left in the
        // write-ahead log.
        ASSERT_TRUE(browser.Open(path, DatabaseOpen::Exclusive));
        ASSERT_TRUE(browser.Execute("UPDATE moz_cookies SET host = 'b.com'"));
    }
    const std::string before = fixtures::FileBytes(path);
    const std::string logBefore = fixtures::FileBytes(path + u"-wal");
    // The log must hold something, or the unchanged-log check below would prove nothing.
    ASSERT_FALSE(logBefore.empty());
    const HistoryCleaning cleaning = CleanFirefoxHistory(path);
    EXPECT_EQ(cleaning.outcome.problem, DatabaseProblem::UnexpectedSchema);
    // The message names the first missing table.
    EXPECT_EQ(cleaning.outcome.error, "no table moz_places");
    EXPECT_EQ(cleaning.visitsDeleted, 0);
    EXPECT_TRUE(fixtures::FileBytes(path) == before);
    EXPECT_TRUE(fixtures::FileBytes(path + u"-wal") == logBefore);
    // Reading still finds b.com, so the refused cleaning left the logged change in place.
    EXPECT_EQ(fixtures::HostsIn(path, "moz_cookies", "host"), std::vector<std::string>{"b.com"});
}

TEST_F(FirefoxHistoryTest, RefusesADamagedDatabaseUnchanged) {
    std::string bytes = fixtures::FileBytes(path_);
    // Cutting off the last 4096 bytes makes the file shorter than the database says it is.
    bytes.resize(bytes.size() - 4096);
    ASSERT_TRUE(fixtures::WriteFile(path_, bytes));
    const HistoryCleaning cleaning = CleanFirefoxHistory(path_);
    EXPECT_EQ(cleaning.outcome.problem, DatabaseProblem::Damaged) << cleaning.outcome.error;
    EXPECT_TRUE(fixtures::FileBytes(path_) == bytes);
}

} // namespace
} // namespace zc
