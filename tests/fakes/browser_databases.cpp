#include "tests/fakes/browser_databases.h"

#include "common/sqlite_database.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zc::fixtures {
namespace {

// Chromium's cookie database (version 21 and later).
constexpr const char* kChromiumSchema =
    "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);"
    "INSERT INTO meta VALUES ('version', '21'), ('last_compatible_version', '21');"
    "CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,top_frame_site_key TEXT NOT "
    "NULL,name TEXT NOT NULL,value TEXT NOT NULL,encrypted_value BLOB NOT NULL,path TEXT NOT "
    "NULL,expires_utc "
    "INTEGER NOT NULL,is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT "
    "NULL,has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,samesite "
    "INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,last_update_utc INTEGER "
    "NOT "
    "NULL,source_type INTEGER NOT NULL,has_cross_site_ancestor INTEGER NOT NULL);"
    "CREATE UNIQUE INDEX cookies_unique_index ON cookies(host_key, top_frame_site_key, "
    "has_cross_site_ancestor, name, path, source_scheme, source_port);";

constexpr const char* kChromiumInsert =
    "INSERT INTO cookies VALUES (13300000000000000 + ?2, ?1, '', 'c' || ?2, 'v', x'763130aabbccdd', '/', "
    "13400000000000000, 1, 1, 13300000000000000, 1, 1, 1, 0, 2, 443, 13300000000000000, 0, 0)";

// Firefox's cookies.sqlite (schema 12 and later).
constexpr const char* kFirefoxCookieSchema =
    "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, "
    "value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure "
    "INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, "
    "rawSameSite "
    "INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0, isPartitionedAttributeSet INTEGER DEFAULT 0, CONSTRAINT "
    "moz_uniqueid UNIQUE (name, host, path, originAttributes));"
    "PRAGMA journal_mode=WAL;";

constexpr const char* kFirefoxCookieInsert =
    "INSERT INTO moz_cookies (name, value, host, path, expiry, lastAccessed, creationTime, isSecure, "
    "isHttpOnly) "
    "VALUES ('c' || ?2, 'v', ?1, '/', 1900000000, 1700000000000000, 1700000000000000 + ?2, 1, 0)";

// Firefox's places.sqlite (Firefox 115 and later), with its history and bookmarks.
constexpr const char* kPlacesSchema =
    "CREATE TABLE moz_origins ( id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, frecency "
    "INTEGER NOT NULL, recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency "
    "INTEGER NOT NULL DEFAULT 0, UNIQUE (prefix, host) );"
    "CREATE TABLE moz_places (   id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host "
    "LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 "
    "NOT "
    "NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER , guid TEXT, foreign_count INTEGER "
    "DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL , description TEXT, preview_image_url TEXT, "
    "site_name TEXT, origin_id INTEGER REFERENCES moz_origins(id), recalc_frecency INTEGER NOT NULL DEFAULT "
    "0, "
    "alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE moz_historyvisits (  id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, "
    "visit_date INTEGER, visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL, "
    "triggeringPlaceId INTEGER);"
    "CREATE TABLE moz_inputhistory (  place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL, use_count "
    "INTEGER, PRIMARY KEY (place_id, input));"
    "CREATE TABLE moz_bookmarks (  id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent "
    "INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, "
    "lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT "
    "NULL "
    "DEFAULT 1);"
    "CREATE TABLE moz_bookmarks_deleted (  guid TEXT PRIMARY KEY, dateRemoved INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE moz_keywords (  id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE, place_id "
    "INTEGER, "
    "post_data TEXT);"
    "CREATE TABLE moz_anno_attributes (  id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);"
    "CREATE TABLE moz_annos (  id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, anno_attribute_id INTEGER, "
    "content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, "
    "dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0);"
    "CREATE TABLE moz_items_annos (  id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL, anno_attribute_id "
    "INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER "
    "DEFAULT "
    "0, dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0);"
    "CREATE TABLE moz_meta (key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID ;"
    "CREATE TABLE moz_places_metadata (id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, referrer_place_id "
    "INTEGER, created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL DEFAULT 0, total_view_time "
    "INTEGER NOT NULL DEFAULT 0, typing_time INTEGER NOT NULL DEFAULT 0, key_presses INTEGER NOT NULL "
    "DEFAULT 0, "
    "scrolling_time INTEGER NOT NULL DEFAULT 0, scrolling_distance INTEGER NOT NULL DEFAULT 0, document_type "
    "INTEGER NOT NULL DEFAULT 0, search_query_id INTEGER, FOREIGN KEY (place_id) REFERENCES moz_places(id) "
    "ON "
    "DELETE CASCADE, FOREIGN KEY (referrer_place_id) REFERENCES moz_places(id) ON DELETE CASCADE, FOREIGN "
    "KEY(search_query_id) REFERENCES moz_places_metadata_search_queries(id) ON DELETE CASCADE CHECK(place_id "
    "!= "
    "referrer_place_id) );"
    "CREATE TABLE moz_places_metadata_search_queries ( id INTEGER PRIMARY KEY, terms TEXT NOT NULL UNIQUE );"
    "CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash);"
    "CREATE INDEX moz_places_originidindex ON moz_places (origin_id);"
    "CREATE INDEX moz_historyvisits_placedateindex ON moz_historyvisits (place_id, visit_date);"
    "CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);"
    "PRAGMA journal_mode=WAL;";

// Places 2 and 4 are bookmarked (4 twice), 6 has a keyword (foreign_count as
// Firefox keeps it); every place is visited. Origin 3 (example.net) has
// places 5 and 7 only, which go.
constexpr const char* kPlacesContent =
    "INSERT INTO moz_origins (id, prefix, host, frecency) VALUES (1, 'https://', 'mail.google.com', 900),"
    " (2, 'https://', 'www.qq.com', 500), (3, 'https://', 'example.net', 100);"
    "INSERT INTO moz_places (id, url, title, rev_host, visit_count, typed, frecency, last_visit_date, guid,"
    " foreign_count, origin_id) VALUES"
    " (1, 'https://mail.google.com/', 'Mail', 'moc.elgoog.liam.', 12, 1, 2000, 1700000000000000, 'p1', 0, 1),"
    " (2, 'https://mail.google.com/inbox', 'Inbox', 'moc.elgoog.liam.', 3, 0, 800, 1700000000000001, 'p2', "
    "1, 1),"
    " (3, 'https://www.qq.com/', 'QQ', 'moc.qq.www.', 5, 1, 600, 1700000000000002, 'p3', 0, 2),"
    " (4, 'https://www.qq.com/news', 'News', 'moc.qq.www.', 1, 0, 300, 1700000000000003, 'p4', 2, 2),"
    " (5, 'https://example.net/a', 'A', 'ten.elpmaxe.', 2, 0, 200, 1700000000000004, 'p5', 0, 3),"
    " (6, 'https://mail.google.com/search?q=%s', 'Search', 'moc.elgoog.liam.', 4, 0, 100, 1700000000000005,"
    " 'p6', 1, 1),"
    " (7, 'https://example.net/b', 'B', 'ten.elpmaxe.', 1, 0, 50, 1700000000000006, 'p7', 0, 3);"
    "INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, session) VALUES"
    " (0, 1, 1700000000000000, 1, 0), (1, 2, 1700000000000001, 1, 0), (0, 3, 1700000000000002, 2, 0),"
    " (3, 4, 1700000000000003, 1, 0), (0, 5, 1700000000000004, 1, 0), (0, 6, 1700000000000005, 1, 0),"
    " (0, 7, 1700000000000006, 1, 0), (0, 1, 1700000000000007, 1, 0);"
    "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES"
    " (1, 2, NULL, 0, 0, '', 'root________'), (2, 2, NULL, 1, 0, 'menu', 'menu________'),"
    " (3, 1, 2, 2, 0, 'Inbox', 'b3'), (4, 1, 4, 2, 1, 'News', 'b4'), (5, 3, NULL, 2, 2, '', 'b5'),"
    " (6, 1, 4, 1, 1, 'News again', 'b6');"
    "INSERT INTO moz_keywords (keyword, place_id) VALUES ('m', 6);"
    "INSERT INTO moz_anno_attributes VALUES (1, 'downloads/destinationFileURI');"
    "INSERT INTO moz_annos (place_id, anno_attribute_id, content) VALUES (1, 1, 'a'), (2, 1, 'b'), (5, 1, "
    "'c');"
    "INSERT INTO moz_items_annos (item_id, anno_attribute_id, content) VALUES (3, 1, 'kept');"
    "INSERT INTO moz_inputhistory VALUES (1, 'ma', 1), (3, 'q', 2);"
    "INSERT INTO moz_places_metadata_search_queries VALUES (1, 'weather');"
    "INSERT INTO moz_places_metadata (place_id, referrer_place_id, search_query_id) VALUES (1, 3, 1), (5, "
    "NULL,"
    " NULL);"
    "INSERT INTO moz_meta VALUES ('origin_frecency_count', 3);";

bool CreateCookies(const std::u16string& path, const char* schema, const char* insert,
                   const std::vector<std::string>& hosts) {
    SqliteDatabase database;
    if (!database.Create(path) || !database.Execute(schema) || !database.Execute("BEGIN")) {
        return false;
    }
    SqliteStatement add = database.Prepare(insert);
    std::int64_t number = 0;
    for (const std::string& host : hosts) {
        if (!add.Bind(1, host) || !add.Bind(2, ++number) || !add.Run()) {
            return false;
        }
        add.Reset();
    }
    return database.Execute("COMMIT");
}

} // namespace

TempFolder::TempFolder() {
    static std::atomic<int> count{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("zc-db-" + std::to_string(stamp) + "-" + std::to_string(count++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::u16string TempFolder::PathOf(const std::string& name) const {
    return (path_ / std::filesystem::u8path(name)).u16string();
}

bool CreateChromiumCookies(const std::u16string& path, const std::vector<std::string>& hosts) {
    return CreateCookies(path, kChromiumSchema, kChromiumInsert, hosts);
}

bool CreateFirefoxCookies(const std::u16string& path, const std::vector<std::string>& hosts) {
    return CreateCookies(path, kFirefoxCookieSchema, kFirefoxCookieInsert, hosts);
}

std::vector<std::string> HostsIn(const std::u16string& path, const std::string& table,
                                 const std::string& column) {
    SqliteDatabase database;
    std::vector<std::string> hosts;
    if (!database.Open(path, DatabaseOpen::ReadOnly)) {
        return {"cannot open: " + database.Error()};
    }
    SqliteStatement read = database.Prepare("SELECT " + column + " FROM " + table);
    while (read.Step()) {
        hosts.push_back(read.Text(0));
    }
    std::sort(hosts.begin(), hosts.end());
    return hosts;
}

bool CreateFirefoxPlaces(const std::u16string& path) {
    SqliteDatabase database;
    return database.Create(path) && database.Execute(kPlacesSchema) && database.Execute(kPlacesContent);
}

std::int64_t QueryNumber(const std::u16string& path, const std::string& sql) {
    SqliteDatabase database;
    if (!database.Open(path, DatabaseOpen::ReadOnly)) {
        return -1;
    }
    SqliteStatement query = database.Prepare(sql);
    return query.Step() ? query.Integer(0) : -1;
}

std::string FileBytes(const std::u16string& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::u16string& path, const std::string& bytes) {
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace zc::fixtures
