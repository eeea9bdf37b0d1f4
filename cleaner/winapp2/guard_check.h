#pragma once
// What the check of a Winapp2 file adds to the Winapp2 project's own checks:
// the FileKeys and RegKeys that this cleaner's guards refuse, so an author
// learns before a run that a key will not clean anything.
#include "common/file_tree.h"
#include "common/protected_set.h"
#include "common/winapp2/finding.h"
#include "common/winapp2/reader.h"
#include "common/winapp2/variables.h"

#include <string>
#include <vector>

namespace zc::winapp2 {

// One finding per refused key and target: a RegKey the registry guard
// refuses; each folder of a FileKey, as this machine expands and finds it,
// that a run would refuse (the same guard and walk checks, nothing swept).
std::vector<Finding> GuardFindings(const Library& library, FolderSource& folders, FileTree& tree,
                                   const ProtectedSet* protectedFolders);

} // namespace zc::winapp2
