/*
 * Counts, lists and deletes the rows of a browser's SQLite cookie database by host. Every path
 * starts with ForEachHost, which groups rows by host compared as binary text, and the SiteMatcher
 * decides for each host whether its rows stay. CleanCookieDatabase tallies, stores the unkept
 * hosts in a temporary table and deletes their rows inside ChangeDatabaseGuarded.
 * CountCookieCleaning runs only the tally through ReadDatabase, and ListCookieSites sums rows by
 * site. ReadDatabase may call its callback a second time, so each callback starts again from an
 * empty result.
 */
#include "common/cookie_database.h"

#include "common/database_reading.h"
#include "common/site_name.h"

#include <algorithm>
#include <map>
#include <set>

namespace zc {
namespace {

// The table to read, its host column, and the tables and columns handed to ChangeDatabaseGuarded.
struct CookieTable {
    std::string table;
    std::string hostColumn;
    std::vector<TableColumns> schema;
};

// Any kind other than Chromium is read with the Firefox layout.
CookieTable TableOf(CookieDatabaseKind kind) {
    if (kind == CookieDatabaseKind::Chromium) {
        return {"cookies", "host_key", {{"cookies", {"host_key", "name"}}, {"meta", {"key", "value"}}}};
    }
    return {"moz_cookies", "host", {{"moz_cookies", {"host", "name"}}}};
}

// The host of a row as the matcher reads it, compared byte for byte whatever
// type the row stores and whatever collation the table declares.
std::string HostExpression(const CookieTable& table) {
    return "CAST(" + table.hostColumn + " AS TEXT) COLLATE BINARY";
}

// Calls each(host, rows) for every host of the table.
template <typename Each> bool ForEachHost(SqliteDatabase& database, const CookieTable& table, Each each) {
    // GROUP BY 1 groups on the binary host expression, so "Example.com" and "example.com" are two
    // hosts with separate counts.
    SqliteStatement hosts = database.Prepare("SELECT " + HostExpression(table) + ", COUNT(*) FROM " +
                                             table.table + " GROUP BY 1");
    while (hosts.Step()) {
        each(hosts.Text(0), hosts.Integer(1));
    }
    // False when the statement could not be prepared or a step failed, so callers give up instead
    // of using a partial tally.
    return hosts.IsValid() && !hosts.Failed();
}

// Counts the rows of the hosts the kept sites keep and of those they do not
// (whose hosts go to unkept when it is given).
bool TallyHosts(SqliteDatabase& database, const CookieTable& table, const SiteMatcher& kept,
                CookieCleaning& cleaning, std::vector<std::string>* unkept) {
    std::set<std::string> sitesDeleted;
    std::set<std::string> sitesKept;
    // Each host falls on exactly one side, but the site sets are separate, so a site with one kept
    // and one unkept host counts in both.
    const bool listed = ForEachHost(database, table, [&](const std::string& host, std::int64_t rows) {
        if (kept.Keeps(host)) {
            sitesKept.insert(SiteOfHost(host));
            cleaning.rowsKept += rows;
        } else {
            if (unkept != nullptr) {
                unkept->push_back(host);
            }
            sitesDeleted.insert(SiteOfHost(host));
            cleaning.rowsDeleted += rows;
        }
    });
    // The site counts are assigned while the row counts are added, so the callers reset cleaning
    // before each tally.
    cleaning.sitesDeleted = static_cast<std::int64_t>(sitesDeleted.size());
    cleaning.sitesKept = static_cast<std::int64_t>(sitesKept.size());
    return listed;
}

bool DeleteUnkept(SqliteDatabase& database, const CookieTable& table, const SiteMatcher& kept,
                  CookieCleaning& cleaning) {
    // The unkept hosts are collected during the tally, so the DELETE matches exact hosts instead
    // of asking the matcher again inside SQL.
    std::vector<std::string> unkept;
    if (!TallyHosts(database, table, kept, cleaning, &unkept) ||
        !database.Execute("CREATE TEMP TABLE zc_unkept_hosts(host TEXT PRIMARY KEY)")) {
        return false;
    }
    SqliteStatement insert = database.Prepare("INSERT OR IGNORE INTO temp.zc_unkept_hosts VALUES (?1)");
    for (const std::string& host : unkept) {
        if (!insert.Bind(1, host) || !insert.Run()) {
            return false;
        }
        // Reset rewinds the statement so that it can run again with the next host.
        insert.Reset();
    }
    // The same expression as the tally, so the delete reaches the same rows. A NULL host never
    // matches IN, so such rows are named separately, and the temporary table is dropped by the
    // same Execute.
    const std::string host = HostExpression(table);
    return database.Execute("DELETE FROM " + table.table + " WHERE " + host + " IN (SELECT host FROM " +
                            "temp.zc_unkept_hosts) OR " + host + " IS NULL; DROP TABLE temp.zc_unkept_hosts");
}

bool ReadSites(SqliteDatabase& database, const CookieTable& table, CookieSiteList& list) {
    std::map<std::string, std::int64_t> rowsOfSite;
    // std::map keeps the sites sorted by name, so list.sites comes out in the order that
    // MergeCookieSites needs. Hosts that SiteOfHost maps to one site add their rows together.
    if (!ForEachHost(database, table, [&](const std::string& host, std::int64_t rows) {
            rowsOfSite[SiteOfHost(host)] += rows;
        })) {
        return false;
    }
    // The list is filled only after a complete read, so a failed attempt leaves it empty.
    list.sites.clear();
    for (const auto& [site, rows] : rowsOfSite) {
        list.sites.push_back({site, rows});
    }
    return true;
}

} // namespace

CookieCleaning CleanCookieDatabase(CookieDatabaseKind kind, const std::u16string& path,
                                   const SiteMatcher& kept) {
    const CookieTable table = TableOf(kind);
    CookieCleaning cleaning;
    // Counts from an attempt that did not finish must not add to the next one.
    cleaning.outcome = ChangeDatabaseGuarded(path, table.schema, [&](SqliteDatabase& database) {
        cleaning = CookieCleaning();
        return DeleteUnkept(database, table, kept, cleaning);
    });
    // When the file was not changed, the counts are zeroed and only the outcome is kept, so no
    // caller reports deletions that did not happen.
    if (!cleaning.outcome.Changed()) {
        const DatabaseOutcome outcome = cleaning.outcome;
        cleaning = CookieCleaning();
        cleaning.outcome = outcome;
    }
    return cleaning;
}

CookieCleaning CountCookieCleaning(CookieDatabaseKind kind, const std::u16string& path,
                                   const SiteMatcher& kept) {
    const CookieTable table = TableOf(kind);
    CookieCleaning cleaning;
    const DatabaseRead read = ReadDatabase(path, [&](SqliteDatabase& database) {
        cleaning = CookieCleaning();
        return TallyHosts(database, table, kept, cleaning, nullptr);
    });
    // On a failed read, the counts are zeroed and the failure is reported as CannotOpen with
    // ReadDatabase's message.
    if (!read.read) {
        cleaning = CookieCleaning();
        cleaning.outcome = {DatabaseProblem::CannotOpen, read.error};
    }
    return cleaning;
}

CookieSiteList ListCookieSites(CookieDatabaseKind kind, const std::u16string& path) {
    const CookieTable table = TableOf(kind);
    CookieSiteList list;
    const DatabaseRead read =
        ReadDatabase(path, [&](SqliteDatabase& database) { return ReadSites(database, table, list); });
    list.read = read.read;
    list.fromMainFileOnly = read.fromMainFileOnly;
    list.error = read.error;
    return list;
}

// `into` must already be sorted by site for the binary search. For example, into {a:2, c:1} merged
// with {b:4, c:3} gives {a:2, b:4, c:4}.
void MergeCookieSites(std::vector<CookieSite>& into, const std::vector<CookieSite>& more) {
    for (const CookieSite& site : more) {
        const auto at =
            std::lower_bound(into.begin(), into.end(), site.site,
                             [](const CookieSite& a, const std::string& name) { return a.site < name; });
        if (at != into.end() && at->site == site.site) {
            at->rows += site.rows;
        } else {
            into.insert(at, site);
        }
    }
}

} // namespace zc
