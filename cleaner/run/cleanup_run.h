#pragma once
// The cleanup run behind the button "执行应用清理": runs the script of every
// switched-on "Program" rule of the registration list, in order, then every
// switched-on Winapp2 entry that applies on this machine. The same walk
// without deleting is the analysis behind "分析".
#include "cleaner/engine/cleanup_report.h"
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/run/machine_wide_request.h"
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zc {

struct CleanupRequest {
    CleanupMode mode = CleanupMode::Clean;
    // Set from another thread to end the run before its next file or line.
    const std::atomic<bool>* stop = nullptr;
    // When not empty, only these rules run, switched on or not; the other
    // rules of the list are passed over without a line.
    std::vector<std::string> only;
    // Rules passed over this time because their program is running.
    std::vector<std::string> skip;
    // The Winapp2 library as detected; read and detected by the run when
    // missing or not yet detected.
    std::shared_ptr<const Winapp2Catalog> winapp2;
    // Files must have been last written this many days back to go; 0 for
    // any age, none for the choice kept in the options.
    std::optional<int> olderThanDays;
    // Only the machine-wide part, for an elevated run: nothing in any user's
    // profile (the administrator's own included) and of the registry only
    // HKLM and HKU\.DEFAULT; the built-in rules, which clean a user's
    // browsers, do not run.
    bool machineWide = false;
    // With machineWide: exactly these targets, which a standard account's
    // run found needing administrator rights, instead of the rules' own.
    const MachineWideRequest* targets = nullptr;
};

// A run reports each rule's files and space after its lines and the totals
// at the end, and keeps a record of it in Bin\Log. An analysis reports what
// each rule would delete and the total instead, and deletes nothing; it
// marks the rules whose program is running, since their figures may fall
// short. What the user's keep list and the age limit keep stays, in both;
// a keep list that cannot be read or used whole ends the run before its first
// rule.
CleanupReport RunCleanup(const CleanerCore& core, UserInterface& ui, const CleanupRequest& request = {});

} // namespace zc
