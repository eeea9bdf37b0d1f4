#pragma once
// The runs held in the quarantine: listing them, giving their files back and
// freeing them.
#include "cleaner/engine/quarantine_access.h"
#include "common/quarantine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zc {

// A run's folder in the user's quarantine on one volume.
struct QuarantineRun {
    std::wstring folder;       // "<volume root>ZcQuarantine\<SID>\<name>"
    std::string name;          // named as the run's record in Bin\Log
    std::uint64_t created = 0; // the folder's creation time, 100 ns since 1601
    // The manifest's files that are still in the folder, in the order they moved.
    std::vector<QuarantinedFile> held;

    std::uint64_t HeldBytes() const;
};

// The roots of the volumes a quarantine is made on: local fixed and
// removable ones, by drive letter ("C:\") or, without one, by the folder
// they are mounted in ("C:\Mount\Data\").
std::vector<std::wstring> QuarantineVolumes(const QuarantineSystem& system = RealQuarantineSystem());

// "<root>ZcQuarantine" on each of those volumes where it exists, every
// folder in it and the folders of the user's runs (GBK).
std::vector<std::string> QuarantineFolderTree();

// The user's runs on those volumes, oldest first (by name, then volume);
// none from a volume whose quarantine folders are links or someone else's.
std::vector<QuarantineRun> ListQuarantineRuns(const std::vector<std::wstring>& volumeRoots,
                                              const QuarantineSystem& system = RealQuarantineSystem());

// "2026-12-13 08:05:09" in the local time of a time in 100 ns since 1601;
// "?" when it has none.
std::string LocalTimeText(std::uint64_t ticks);

struct RestoredFile {
    FileName original;
    std::wstring restoredAs; // without a "\\?\" prefix; "" when it could not be given back
};

// Moves the run's held files back to their places, or only those whose
// original paths are named (letter case and a "\\?\" prefix aside). A missing folder is made
// again; a place taken now gets the file beside it as "name (1).ext",
// "name (2).ext", ..., never over what is there. A run with nothing held
// left is removed.
std::vector<RestoredFile> RestoreFiles(const QuarantineRun& run, const std::vector<FileName>& only = {});

// Removes the runs made more than the given days before now (all of them
// without days), with everything in them; the number removed.
int PurgeQuarantine(const std::vector<QuarantineRun>& runs, std::optional<int> olderThanDays);

} // namespace zc
