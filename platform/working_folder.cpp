/*
 * Deletes a working folder and its contents through the shared tree walk; a path that is not fully
 * qualified, or is a volume root, is ignored.
 */
#include "platform/working_folder.h"

#include "common/tree_walk.h"
#include "common/windows_path.h"
#include "platform/system_tree.h"

namespace zc {

void RemoveWorkingFolder(const std::string& path) {
    const WindowsPath folder = ReadWindowsPath(path);
    if (!folder.IsFullyQualified() || folder.IsVolumeRoot()) {
        return;
    }
    FileTree& tree = SystemTree();
    PlainDeletion deletion(true);
    RemoveTree({tree, deletion, nullptr, nullptr}, tree.FromText(folder.text), folder.text, false);
}

} // namespace zc
