#pragma once
// Browsers' cookie databases: the Chromium family's "Cookies" (table cookies,
// host in host_key) and the Firefox family's "cookies.sqlite" (table
// moz_cookies, host in host). Hosts of domain cookies begin with a dot.
#include "common/guarded_database_change.h"
#include "common/site_matcher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zc {

enum class CookieDatabaseKind { Chromium, Firefox };

struct CookieCleaning {
    DatabaseOutcome outcome;
    // Sites as SiteOfHost groups the hosts; a site with rows of both kinds
    // counts once on each side.
    std::int64_t sitesDeleted = 0;
    std::int64_t rowsDeleted = 0;
    std::int64_t sitesKept = 0;
    std::int64_t rowsKept = 0;
};

// Deletes every cookie whose host no kept site keeps, in one transaction,
// then compacts the file (ChangeDatabaseGuarded).
CookieCleaning CleanCookieDatabase(CookieDatabaseKind kind, const std::u16string& path,
                                   const SiteMatcher& kept);

// What CleanCookieDatabase would delete and keep, read as ListCookieSites
// reads; outcome.problem is CannotOpen when the database could not be read.
CookieCleaning CountCookieCleaning(CookieDatabaseKind kind, const std::u16string& path,
                                   const SiteMatcher& kept);

struct CookieSite {
    std::string site; // as SiteOfHost gives it
    std::int64_t rows = 0;
};

struct CookieSiteList {
    std::vector<CookieSite> sites; // by site name
    bool read = false;             // false: the database could not be read (see error)
    bool fromMainFileOnly = false; // another program held it: its write-ahead log was not read
    std::string error;
};

// The sites that have cookies in the database, read without writing or
// locking anything a browser would notice.
CookieSiteList ListCookieSites(CookieDatabaseKind kind, const std::u16string& path);

// Adds the rows of `more` to `into`, keeping it ordered by site.
void MergeCookieSites(std::vector<CookieSite>& into, const std::vector<CookieSite>& more);

} // namespace zc
