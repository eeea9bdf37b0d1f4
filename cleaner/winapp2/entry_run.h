#pragma once
// A Winapp2 entry in a cleanup run or an analysis: its FileKeys through the
// one deletion walk and the run's disposal, its RegKeys through the registry
// guard with a .reg backup of everything before it goes.
#include "cleaner/engine/run_record.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/util/user_interface.h"
#include "common/protected_set.h"
#include "common/tree_walk.h"
#include "common/winapp2/entry.h"
#include "common/winapp2/variables.h"

#include <vector>

namespace zc {

struct Winapp2RunContext {
    CleanupMode mode;
    FileTree& tree;
    const ProtectedSet& protectedFolders;
    const PersonalPlaces* personalPlaces; // none when a person's files are not guarded
    TallyingDisposal& disposal;
    winapp2::FolderSource& folders;
    UserInterface& pane;
    CleanupReport& report;
    RunRecord* record;                                  // none in an analysis
    WalkKeep* keep;                                     // the user's, for files; none when null
    const std::vector<winapp2::RegistryPath>& keptKeys; // the user's keep list's
    // Of the registry, only HKLM and HKU\.DEFAULT (an elevated run's part).
    bool machineWideOnly = false;
};

// The entry's tally is the report's last rule (BeginRule has been called);
// the registry items the keep list kept are added to it.
void RunWinapp2Entry(const winapp2::Entry& entry, const Winapp2RunContext& context);

// Registry items as the report writes them ("HKLM\Software\A|Value"), each
// deleted as a RegKey of the rule would be, the machine-wide ones only when
// the context says so; ruleName names them in the pane.
void RunRegistryItems(const std::string& ruleName, const std::vector<std::string>& items,
                      const Winapp2RunContext& context);

} // namespace zc
