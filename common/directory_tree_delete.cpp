#include "common/directory_tree_delete.h"

#include "common/gbk_text.h"
#include "common/windows_path.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zc {
namespace {

// What the path itself is, links not followed; nothing when it is missing.
std::optional<DirectoryEntry> EntryAt(FileOperations& files, const std::string& path) {
    const std::vector<DirectoryEntry> entries = files.ListMatches(path);
    return entries.size() == 1 ? std::optional<DirectoryEntry>(entries.front()) : std::nullopt;
}

void EmptyDirectory(FileOperations& files, FileDisposal& disposal, const std::string& directory) {
    for (const DirectoryEntry& entry : files.ListMatches(directory + "\\*.*")) {
        if (disposal.Stopped()) {
            return;
        }
        if (entry.name.empty() || entry.name[0] == '.') {
            continue;
        }
        const std::string path = directory + "\\" + entry.name;
        if (entry.isLink) {
            disposal.RemoveLink(path);
        } else if (entry.isDirectory) {
            EmptyDirectory(files, disposal, path);
            if (!disposal.Stopped()) {
                disposal.RemoveEmptyDirectory(path);
            }
        } else {
            disposal.RemoveFile(path, entry.size);
        }
    }
}

} // namespace

bool DeleteDirectoryTree(FileOperations& files, FileDisposal& disposal, const std::string& path) {
    const std::string directory = path.substr(std::min(path.find_first_not_of(' '), path.size()));
    // A cut-off last character would swallow the "\" joined to it and reach
    // names beside the directory instead of inside it.
    const WindowsPath read = ReadWindowsPath(directory);
    if (!read.IsFullyQualified() || read.IsVolumeRoot() || EndsInCutCharacter(directory)) {
        return false;
    }
    if (files.IsLink(directory)) {
        // A link to a file is a file to this removal: it stays.
        const std::optional<DirectoryEntry> link = EntryAt(files, directory);
        return link && link->isDirectory && disposal.RemoveLink(directory);
    }
    EmptyDirectory(files, disposal, directory);
    return !disposal.Stopped() && disposal.RemoveEmptyDirectory(directory);
}

bool DeleteDirectoryTree(FileOperations& files, const std::string& path) {
    PlainDeletion deletion(files);
    return DeleteDirectoryTree(files, deletion, path);
}

} // namespace zc
