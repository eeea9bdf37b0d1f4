#pragma once
// The browsers' databases that a run cleans inside instead of deleting them.
// While the user keeps sites, a cookie database that a rule reaches (or one
// of its logs) stays, and after that rule's walk the rows of the sites not
// kept are deleted from it. The built-in history rules clean the history of a
// Firefox-family browser's places.sqlite, keeping its bookmarks. An analysis
// counts what would go instead. Each database is cleaned once a run. The
// storage folders of kept sites stay whole, whatever rule reaches them.
#include "cleaner/browsers/browser_profiles.h"
#include "cleaner/engine/cleanup_report.h"
#include "common/file_disposal.h"
#include "common/site_matcher.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zc {

struct KeptCookieSites {
    std::vector<std::string> sites; // UTF-8
    bool readFailed = false;        // the list is there but could not be read
};

class BrowserDatabaseCleaning {
  public:
    // recoverable: a run that moves what it deletes into the quarantine; it
    // leaves the databases as they are, since the quarantine would hold
    // nothing of the rows it deleted. runningImages: as RunningImageNames
    // gives them.
    BrowserDatabaseCleaning(CleanupMode mode, bool recoverable, FileTree& tree,
                            std::vector<BrowserProfile> profiles, const KeptCookieSites& kept,
                            std::set<std::string> runningImages);

    // True when the file stays because it is a cookie database cleaned
    // inside, or one of its logs, or because it lies in the storage folder
    // of a kept site (Chromium "IndexedDB\https_<host>_0.*", Firefox
    // "storage\default\https+++<host>").
    bool Claim(const FoundFile& file);
    // Cleans (or counts) the databases that the rule's walk reached, adding
    // the figures to its tally; the pane lines of those left as they were.
    std::vector<std::string> FinishRule(RuleTally& tally);
    // The built-in history rule of the browser, over each of its profiles;
    // the pane lines of the databases left as they were.
    std::vector<std::string> CleanHistory(const std::string& browser, RuleTally& tally);

  private:
    // Why a database stays as it was; "" when it may be changed.
    std::string Obstacle(const BrowserProfile& profile) const;
    bool KeepsStorageOf(const std::u16string& path) const;
    void CleanCookies(const BrowserProfile& profile, RuleTally& tally, std::vector<std::string>& lines);

    const CleanupMode mode_;
    const bool recoverable_;
    const std::vector<BrowserProfile> profiles_;
    const SiteMatcher kept_;
    const bool keepListUnread_;
    const std::set<std::string> running_;
    // The cookie databases and their logs by identity: their profile's index.
    std::unordered_map<FileIdentity, std::size_t, FileIdentityHash> cookieFiles_;
    std::set<std::size_t> reached_; // by the current rule
    std::set<std::u16string> done_; // the databases this run went through
};

} // namespace zc
