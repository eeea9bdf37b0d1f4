#pragma once
// Which FileKeys of an entry reach a person's own folders (or a chat store)
// with a mask that takes files by wildcards alone ("*", "*.*", "*.jp?"): the
// personal-file guard keeps what matters there, and the rule list marks such
// entries so that a user sees where they reach.
#include "common/winapp2/entry.h"
#include "common/winapp2/finding.h"
#include "common/winapp2/reader.h"
#include "common/winapp2/variables.h"

#include <string>
#include <vector>

namespace zc::winapp2 {

struct PersonalReach {
    const FileKey* key;
    std::u16string folder; // the key's path as it expands here
};

// places: the personal folders and chat stores of this machine. A key
// reaches one when its folder lies at or below it, or when it sweeps the
// folders below its own (RECURSE, REMOVESELF) and the place lies below;
// wildcards in the key's folder match as folder names do.
std::vector<PersonalReach> PersonalReaches(const Entry& entry, FolderSource& folders,
                                           const std::vector<std::u16string>& places);

// Those of every entry, one finding per key and folder.
std::vector<Finding> PersonalReachFindings(const Library& library, FolderSource& folders,
                                           const std::vector<std::u16string>& places);

} // namespace zc::winapp2
