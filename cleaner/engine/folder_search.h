#pragma once
// The folders that a path with wildcards among its folders names (a Winapp2
// path, its variables expanded already): wildcards in any part are matched against what the
// folders list, by handles, so that each folder found is the very one a walk
// then sweeps.
#include "common/file_tree.h"

#include <functional>
#include <string>

namespace zc {

// A folder the path names, open until the visit returns.
struct FoundFolder {
    const FileTree::Opened& folder;
    // The folder's path as the path spells it up to its first wildcard and
    // as the listings spell it from there on, for the guard.
    const std::u16string& path;
};

enum class FolderSearch {
    Done,
    // The path up to its first wildcard is no fully qualified path: nothing
    // was visited.
    NotQualified,
};

// Visits every folder the path names. The part before the first wildcard is
// opened as the system reads it; each part from there on, wildcard or not,
// is matched against the long names its folder lists (FileMask: case aside,
// never short names), and only plain folders match: never a link, a cloud
// placeholder or a file.
FolderSearch ForEachFolder(FileTree& tree, const std::u16string& path,
                           const std::function<void(const FoundFolder&)>& visit);

} // namespace zc
