#pragma once
// What a cleanup run deleted, or what an analysis found it would delete.
#include "common/file_tree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zc {

enum class CleanupMode {
    Clean,   // delete what the scripts name
    Analyse, // only count it: nothing is deleted
};

struct RuleTally {
    std::string name;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    std::uint64_t registryItems = 0; // keys and values of a Winapp2 entry
    // In a recoverable run: files that stayed because their volume has no quarantine.
    std::uint64_t keptWithoutQuarantine = 0;
    // Files, folders and registry keys and values that the user's keep list
    // kept from the rule (a folder or key kept whole counts once).
    std::uint64_t keptByList = 0;
    // A person's own files in their folders that the rule reached but does
    // not name, and files in chat stores: they stay.
    std::uint64_t keptPersonal = 0;
    // In a recoverable run: files that stayed because their volume's
    // quarantine is a link or a folder someone else owns.
    std::uint64_t keptForForeignQuarantine = 0;
    // Cookie databases cleaned inside (in an analysis: that would be), and
    // what went and stayed in them, summed over the databases.
    std::uint64_t cookieDatabases = 0;
    std::uint64_t cookieSitesDeleted = 0;
    std::uint64_t cookieRowsDeleted = 0;
    std::uint64_t cookieSitesKept = 0;
    // Firefox-family history databases cleaned keeping their bookmarks.
    std::uint64_t historyDatabases = 0;
    std::uint64_t visitsDeleted = 0;
    std::uint64_t bookmarksKept = 0;
};

struct RemovedFile {
    std::size_t rule; // index into CleanupReport::rules
    std::string path;
    std::uint64_t size;
};

// A registry key with everything below it ("HKCU\Software\A\Recent"), or one
// value of a key ("HKCU\Software\A\Settings|LastPath").
struct RemovedRegistryItem {
    std::size_t rule; // index into CleanupReport::rules
    std::string text;
};

// A file that a run could not remove (in an analysis: would not be able
// to), and why.
struct UnremovedFile {
    std::size_t rule; // index into CleanupReport::rules
    std::string path;
    std::uint64_t size;
    RemovalProblem problem;
};

struct CleanupReport {
    std::vector<RuleTally> rules; // every rule whose script ran, in order
    std::vector<RemovedFile> files;
    std::vector<RemovedRegistryItem> registry;
    // Keys and values this account may not delete (in an analysis: could not).
    std::vector<RemovedRegistryItem> registryNeedingAdmin;
    std::vector<RemovedFile> keptPersonal; // each once for each rule that kept it
    std::vector<UnremovedFile> unremoved;
    // Folders that could not be opened or listed (size 0): what is in them stayed.
    std::vector<UnremovedFile> unreadFolders;
    bool stopped = false;
    bool recordFailed = false; // the run's record is missing or incomplete
    double seconds = 0;

    std::uint64_t TotalFiles() const { return files.size(); }
    std::uint64_t TotalBytes() const;
};

} // namespace zc
