#pragma once
// A run that moves files into the quarantine instead of deleting them: its
// folders on each volume, and the pane lines that say what moved.
#include "cleaner/engine/cleanup_report.h"
#include "cleaner/engine/quarantine_folders.h"
#include "common/quarantine.h"

#include <string>
#include <vector>

namespace zc {

class RecoverableCleaning {
  public:
    // runName: as the run's record; days: when the quarantine frees the files.
    RecoverableCleaning(const std::string& runName, int days)
        : folders_(runName), quarantine_(folders_), days_(days) {}

    Quarantine& Mover() { return quarantine_; }
    std::string RuleLine(const RuleTally& rule) const;
    // What this run moved and what the quarantine holds now.
    std::string TotalLine(const CleanupReport& report, const std::string& seconds) const;

  private:
    RunQuarantineFolders folders_;
    Quarantine quarantine_;
    const int days_;
};

// The rules that a run's record says moved files into the quarantine, in
// the order of their lines, each once.
std::vector<std::string> RulesMovedInRecord(const std::string& recordText);

// Frees the runs older than the days, on every volume.
void PurgeOldQuarantineRuns(int days);

} // namespace zc
