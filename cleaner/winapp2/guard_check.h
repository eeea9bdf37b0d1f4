#pragma once
// What the check of a Winapp2 file adds to the Winapp2 project's own checks:
// the FileKeys and RegKeys that this cleaner's guards refuse, so an author
// learns before a run that a key will not clean anything.
#include "common/winapp2/finding.h"
#include "common/winapp2/reader.h"
#include "common/winapp2/variables.h"

#include <string>
#include <vector>

namespace zc::winapp2 {

// One finding per refused key and target: a RegKey the registry guard
// refuses; a FileKey whose folder, as this machine expands it, the deletion
// guard refuses by its spelling, or that names a protected folder itself
// (recursively, or flat with a mask every name matches).
std::vector<Finding> GuardFindings(const Library& library, FolderSource& folders,
                                   const std::vector<std::u16string>& protectedFolders);

} // namespace zc::winapp2
