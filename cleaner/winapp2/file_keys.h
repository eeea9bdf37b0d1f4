#pragma once
// The FileKeys of a Winapp2 entry through the one deletion walk.
#include "cleaner/util/user_interface.h"
#include "common/tree_walk.h"
#include "common/winapp2/entry.h"
#include "common/winapp2/variables.h"

#include <string>
#include <vector>

namespace zc::winapp2 {

// Removes, through the walk's disposal (a run deletes, an analysis counts),
// the files that the entry's FileKeys name in every folder their paths name
// here, but for those its FILE and PATH ExcludeKeys keep. Each target passes
// the deletion guard and the walk's own checks (roots, protected folders by
// identity); folders whose names begin with "." are swept like any other.
// The pane gets a line for each target refused, each protected folder and
// the first cloud placeholder kept, each key whose path holds a variable
// this machine lacks (skipped), and an entry whose exclusions cannot be
// placed (nothing of it runs). The walk's observer is the entry's own; its
// keep hook (the user's keep list and age limit), when there is one, is
// asked after the entry's exclusions.
void RunFileKeys(const Entry& entry, const Walk& walk, FolderSource& folders, UserInterface& ui);

// A folder of a FileKey that a run would refuse, by the same guard and the
// same checks of the walk, without sweeping anything.
struct RefusedFolder {
    const FileKey* key;
    std::u16string path;
};

std::vector<RefusedFolder> RefusedFolders(const Entry& entry, FileTree& tree,
                                          const ProtectedSet* protectedFolders, FolderSource& folders);

} // namespace zc::winapp2
