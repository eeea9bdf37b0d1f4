/*
 * Decides which files a rule's walk must leave because their browser database is cleaned inside
 * instead, and cleans or counts those databases once the rule is done. The constructor maps the
 * identity of each profile's cookie database and its log files to that profile's index. Claim then
 * records the profiles a rule reaches, and FinishRule cleans the cookies of each one and clears
 * that set. CleanHistory handles the places databases of one browser. The done_ set of database
 * paths is shared by both, so each path goes through at most once a run.
 */
#include "cleaner/run/browser_database_cleaning.h"

#include "cleaner/run/running_programs.h"
#include "common/cookie_database.h"
#include "common/firefox_history.h"
#include "common/storage_folder_host.h"
#include "platform/gbk.h"

namespace zc {
namespace {

// Log files that sit beside a cookie database: "Cookies" gives "Cookies-wal", "Cookies-journal"
// and "Cookies-shm", which are claimed along with it so the walk does not delete them apart from
// it.
constexpr const char16_t* kLogSuffixes[] = {u"-wal", u"-journal", u"-shm"};

// Pane text for a database problem; None gives "", and the callers only ask for it when the
// problem is not None.
std::string ProblemText(DatabaseProblem problem) {
    switch (problem) {
    case DatabaseProblem::None:
        return "";
    case DatabaseProblem::CannotOpen:
        return "无法独占打开，可能有程序正在使用它";
    case DatabaseProblem::Damaged:
        return "数据库已损坏，保持原样";
    case DatabaseProblem::UnexpectedSchema:
        return "数据库的结构与预期不符，保持原样";
    case DatabaseProblem::ChangeFailed:
        return "清理失败，数据库未作更改";
    case DatabaseProblem::NotCompacted:
        return "已清理，但未能压缩";
    }
    return "";
}

// One pane line naming the rule, the browser and the database path converted to GBK, then the
// reason, ending in CRLF.
std::string DatabaseLine(const RuleTally& tally, const BrowserProfile& profile,
                         const std::u16string& database, const std::string& why) {
    return "[系统状态]规则  " + tally.name + "  " + profile.browser + " 的数据库  " + ToGbk(database) + "：" +
           why + "\r\n";
}

} // namespace

BrowserDatabaseCleaning::BrowserDatabaseCleaning(CleanupMode mode, bool recoverable, FileTree& tree,
                                                 std::vector<BrowserProfile> profiles,
                                                 const KeptCookieSites& kept,
                                                 std::set<std::string> runningImages)
    : mode_(mode), recoverable_(recoverable), profiles_(std::move(profiles)), kept_(kept.sites),
      keepListUnread_(kept.readFailed), running_(std::move(runningImages)) {
    if (kept_.IsEmpty() && !keepListUnread_) {
        return; // without kept sites a rule deletes cookie databases whole
    }
    for (std::size_t index = 0; index < profiles_.size(); ++index) {
        const std::u16string& database = profiles_[index].cookies;
        if (database.empty()) {
            continue;
        }
        std::vector<std::u16string> files{database};
        for (const char16_t* suffix : kLogSuffixes) {
            files.push_back(database + suffix);
        }
        for (const std::u16string& file : files) {
            // Each file that opens has its identity recorded and its handle closed at once; files
            // that do not open, such as absent logs, are skipped, and identity number 0 is not
            // stored because Claim treats 0 as no identity.
            if (const auto opened = tree.Open(file, false)) {
                if (opened->identity.file != 0) {
                    cookieFiles_.emplace(opened->identity, index);
                }
                tree.Close(opened->handle);
            }
        }
    }
}

bool BrowserDatabaseCleaning::Claim(const FoundFile& file) {
    const auto found = cookieFiles_.find(file.identity);
    // A file with identity 0 never matches, so it falls through to the storage-folder check.
    if (file.identity.file != 0 && found != cookieFiles_.end()) {
        reached_.insert(found->second);
        return true;
    }
    return KeepsStorageOf(FullPathOf(file));
}

bool BrowserDatabaseCleaning::KeepsStorageOf(const std::u16string& path) const {
    // With no kept sites and a readable list, nothing is kept, matching the constructor's early
    // return.
    if (kept_.IsEmpty() && !keepListUnread_) {
        return false;
    }
    const std::optional<std::string> host = HostOfStorageAt(path);
    // While the keep list cannot be read, every site's storage stays.
    return host && (keepListUnread_ || kept_.Keeps(*host));
}

std::vector<std::string> BrowserDatabaseCleaning::FinishRule(RuleTally& tally) {
    std::vector<std::string> lines;
    // reached_ is ordered by index, so databases are cleaned in profile order; clearing it
    // afterwards starts the next rule with none reached.
    for (const std::size_t index : reached_) {
        CleanCookies(profiles_[index], tally, lines);
    }
    reached_.clear();
    return lines;
}

std::string BrowserDatabaseCleaning::Obstacle(const BrowserProfile& profile) const {
    // An analysis changes nothing, so neither a running browser nor a recoverable method stops it
    // from counting.
    if (mode_ == CleanupMode::Analyse) {
        return "";
    }
    if (const std::u16string* process = RunningProcess(profile.processes, running_)) {
        return "浏览器 " + ToGbk(*process) + " 正在运行，保持原样";
    }
    if (recoverable_) {
        return "可恢复的清理方式不清理数据库内部，保持原样";
    }
    return "";
}

void BrowserDatabaseCleaning::CleanCookies(const BrowserProfile& profile, RuleTally& tally,
                                           std::vector<std::string>& lines) {
    // done_ holds database paths: a second rule reaching the same profile, or two profiles sharing
    // a path, returns here without a line.
    if (!done_.insert(profile.cookies).second) {
        return;
    }
    // With the keep list unread, which rows may go is unknown, so the database is left as is, in
    // an analysis as well.
    if (keepListUnread_) {
        lines.push_back(DatabaseLine(tally, profile, profile.cookies, "Cookie 保留列表无法读取，保持原样"));
        return;
    }
    if (const std::string obstacle = Obstacle(profile); !obstacle.empty()) {
        lines.push_back(DatabaseLine(tally, profile, profile.cookies, obstacle));
        return;
    }
    // Any family other than Chromium is handled as Firefox.
    const CookieDatabaseKind kind = profile.family == BrowserFamily::Chromium ? CookieDatabaseKind::Chromium
                                                                              : CookieDatabaseKind::Firefox;
    const CookieCleaning cleaning = mode_ == CleanupMode::Analyse
                                        ? CountCookieCleaning(kind, profile.cookies, kept_)
                                        : CleanCookieDatabase(kind, profile.cookies, kept_);
    if (cleaning.outcome.problem != DatabaseProblem::None) {
        lines.push_back(DatabaseLine(tally, profile, profile.cookies, ProblemText(cleaning.outcome.problem)));
    }
    // The problem line and the figures are checked separately, so one result can give both a line
    // and figures.
    if (cleaning.outcome.Changed()) {
        ++tally.cookieDatabases;
        tally.cookieSitesDeleted += static_cast<std::uint64_t>(cleaning.sitesDeleted);
        tally.cookieRowsDeleted += static_cast<std::uint64_t>(cleaning.rowsDeleted);
        tally.cookieSitesKept += static_cast<std::uint64_t>(cleaning.sitesKept);
    }
}

std::vector<std::string> BrowserDatabaseCleaning::CleanHistory(const std::string& browser, RuleTally& tally) {
    std::vector<std::string> lines;
    for (const BrowserProfile& profile : profiles_) {
        // The done_ insert comes before the obstacle check, so a places database left as is for an
        // obstacle is not tried again this run.
        if (profile.browser != browser || profile.places.empty() || !done_.insert(profile.places).second) {
            continue;
        }
        if (const std::string obstacle = Obstacle(profile); !obstacle.empty()) {
            lines.push_back(DatabaseLine(tally, profile, profile.places, obstacle));
            continue;
        }
        const HistoryCleaning cleaning = mode_ == CleanupMode::Analyse ? CountFirefoxHistory(profile.places)
                                                                       : CleanFirefoxHistory(profile.places);
        if (cleaning.outcome.problem != DatabaseProblem::None) {
            lines.push_back(
                DatabaseLine(tally, profile, profile.places, ProblemText(cleaning.outcome.problem)));
        }
        if (cleaning.outcome.Changed()) {
            ++tally.historyDatabases;
            tally.visitsDeleted += static_cast<std::uint64_t>(cleaning.visitsDeleted);
            tally.bookmarksKept += static_cast<std::uint64_t>(cleaning.bookmarksKept);
        }
    }
    return lines;
}

} // namespace zc
