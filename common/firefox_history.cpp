/*
 * Empties the browsing history of a places database while keeping the places that bookmarks,
 * keywords or foreign_count still use. CleanFirefoxHistory runs CleanHistory through
 * ChangeDatabaseGuarded with the columns it needs, and CountFirefoxHistory runs only the counting
 * step through ReadDatabase. CleanHistory counts first, then fills a temporary table of kept place
 * ids and counts the places outside it. Last, it runs one SQL script of deletions and resets that
 * ends by dropping that table. Optional tables and columns are probed before each statement is
 * added, so a schema gets only statements it can run.
 */
#include "common/firefox_history.h"

#include "common/database_reading.h"

#include <array>

namespace zc {
namespace {

// Tables that hold nothing but history: emptied where the database has them.
constexpr std::array<const char*, 6> kHistoryTables = {
    "moz_inputhistory",        "moz_places_metadata",   "moz_places_metadata_search_queries",
    "moz_historyvisits_extra", "moz_session_to_places", "moz_session_metadata"};
// Tables with a row per place (place_id): their rows of the places that went go.
constexpr std::array<const char*, 2> kPerPlaceTables = {"moz_annos", "moz_places_extra"};

// Reads the first column of the first row; false when the query gives no row, leaving count as it
// was.
bool Count(SqliteDatabase& database, const std::string& sql, std::int64_t& count) {
    SqliteStatement statement = database.Prepare(sql);
    if (!statement.Step()) {
        return false;
    }
    count = statement.Integer(0);
    return true;
}

// The places a bookmark or a keyword uses, or whose foreign_count says
// something outside the history uses them.
bool MarkKeptPlaces(SqliteDatabase& database) {
    // The primary key together with INSERT OR IGNORE stores a place once even when several
    // bookmarks, a keyword and foreign_count all name it. The places count and the deletions both
    // read this table, so it must exist before them.
    std::string kept = "CREATE TEMP TABLE zc_kept_places(id INTEGER PRIMARY KEY);"
                       "INSERT OR IGNORE INTO temp.zc_kept_places "
                       "SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL;";
    if (database.HasColumn("moz_keywords", "place_id")) {
        kept += "INSERT OR IGNORE INTO temp.zc_kept_places "
                "SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL;";
    }
    if (database.HasColumn("moz_places", "foreign_count")) {
        kept +=
            "INSERT OR IGNORE INTO temp.zc_kept_places SELECT id FROM moz_places WHERE foreign_count > 0;";
    }
    return database.Execute(kept);
}

// "visit_count = 0, ..." with the optional columns the table has.
std::string ResetFigures(SqliteDatabase& database, const std::string& table, std::string figures) {
    // Example: for moz_places with the recalc_frecency column this gives "UPDATE moz_places SET
    // visit_count = 0, last_visit_date = NULL, frecency = 0, recalc_frecency = 1;". There is no
    // WHERE, so every row left in the table is reset.
    if (database.HasColumn(table, "recalc_frecency")) {
        figures += ", recalc_frecency = 1";
    }
    return "UPDATE " + table + " SET " + figures + ";";
}

bool CountVisitsAndBookmarks(SqliteDatabase& database, HistoryCleaning& cleaning) {
    return Count(database, "SELECT COUNT(*) FROM moz_historyvisits", cleaning.visitsDeleted) &&
           Count(database, "SELECT COUNT(*) FROM moz_bookmarks WHERE fk IS NOT NULL", cleaning.bookmarksKept);
}

bool CleanHistory(SqliteDatabase& database, HistoryCleaning& cleaning) {
    // All counting happens before any deletion, so the figures describe the database as it was. A
    // failing step returns before the script is built.
    if (!CountVisitsAndBookmarks(database, cleaning) || !MarkKeptPlaces(database) ||
        !Count(database,
               "SELECT COUNT(*) FROM moz_places WHERE id NOT IN (SELECT id FROM temp.zc_kept_places)",
               cleaning.placesDeleted)) {
        return false;
    }
    // The statements are collected into one text and run by a single Execute call at the end.
    std::string sql = "DELETE FROM moz_historyvisits;"
                      "DELETE FROM moz_places WHERE id NOT IN (SELECT id FROM temp.zc_kept_places);";
    std::string figures = "visit_count = 0, last_visit_date = NULL, frecency = 0";
    if (database.HasColumn("moz_places", "typed")) {
        figures += ", typed = 0";
    }
    sql += ResetFigures(database, "moz_places", figures);
    for (const char* table : kHistoryTables) {
        if (database.HasTable(table)) {
            sql += std::string("DELETE FROM ") + table + ";";
        }
    }
    // These deletions follow the places deletion in the script, so "NOT IN (SELECT id FROM
    // moz_places)" sees only the kept places.
    for (const char* table : kPerPlaceTables) {
        if (database.HasColumn(table, "place_id")) {
            sql +=
                std::string("DELETE FROM ") + table + " WHERE place_id NOT IN (SELECT id FROM moz_places);";
        }
    }
    // Origins are trimmed only when places link to them and origins carry frecency. Origins that
    // no remaining place refers to go, and the rest have frecency zeroed.
    if (database.HasColumn("moz_places", "origin_id") && database.HasColumn("moz_origins", "frecency")) {
        sql += "DELETE FROM moz_origins WHERE id NOT IN "
               "(SELECT origin_id FROM moz_places WHERE origin_id IS NOT NULL);";
        sql += ResetFigures(database, "moz_origins", "frecency = 0");
    }
    // The temporary table is dropped in the same script; CREATE TEMP TABLE has no IF NOT EXISTS,
    // so a second run on the same connection would fail if it were left.
    return database.Execute(sql + "DROP TABLE temp.zc_kept_places;");
}

} // namespace

HistoryCleaning CountFirefoxHistory(const std::u16string& path) {
    HistoryCleaning cleaning;
    const DatabaseRead read = ReadDatabase(path, [&](SqliteDatabase& database) {
        // Resetting at the start of the callback drops any counts that an earlier call of it left.
        cleaning = HistoryCleaning();
        return CountVisitsAndBookmarks(database, cleaning);
    });
    // When the database could not be read, partial counts are discarded and only the CannotOpen
    // outcome with the read's error remains.
    if (!read.read) {
        cleaning = HistoryCleaning();
        cleaning.outcome = {DatabaseProblem::CannotOpen, read.error};
    }
    return cleaning;
}

HistoryCleaning CleanFirefoxHistory(const std::u16string& path) {
    const std::vector<TableColumns> schema = {
        {"moz_places", {"id", "url", "visit_count", "last_visit_date", "frecency"}},
        {"moz_historyvisits", {"place_id"}},
        {"moz_bookmarks", {"fk"}},
    };
    HistoryCleaning cleaning;
    cleaning.outcome = ChangeDatabaseGuarded(path, schema, [&](SqliteDatabase& database) {
        cleaning = HistoryCleaning();
        return CleanHistory(database, cleaning);
    });
    // When nothing changed, the counts the callback set are cleared and only the outcome is kept,
    // so no figures are reported for a cleaning that did not happen.
    if (!cleaning.outcome.Changed()) {
        const DatabaseOutcome outcome = cleaning.outcome;
        cleaning = HistoryCleaning();
        cleaning.outcome = outcome;
    }
    return cleaning;
}

} // namespace zc
