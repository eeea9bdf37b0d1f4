/*
 * Runs an entry's FileKeys through RuleDeletions, with the entry's placed exclusions as the rule
 * keep, and lists the FileKey folders the deletion guard would refuse. Both paths build their
 * requests with RequestOf, so a check and a run judge the same folders. The exclusions are placed
 * before any key runs, and a failure to place them skips the entry's whole file part.
 */
#include "cleaner/winapp2/file_keys.h"

#include "cleaner/engine/rule_deletions.h"
#include "cleaner/winapp2/exclusions.h"

#include <optional>
#include <string>
#include <vector>

namespace zc::winapp2 {
namespace {

// The request of one expanded path of a key: the files its masks name in
// every folder the path names, the folders whose names begin with "." too.
FileRequest RequestOf(const FileKey& key, const std::u16string& path, const std::string& shown) {
    FileRequest request;
    // Flag None sweeps only the named folder. Any other flag sweeps the tree below it, and
    // RemoveSelf alone also removes the folders it empties.
    request.scope = key.flag == FileKeyFlag::None ? DeletionScope::FilesIn : DeletionScope::FilesInTree;
    request.path = path;
    request.shown = shown;
    request.where = " " + key.label;
    request.masks = std::vector<FileMask>(key.masks.begin(), key.masks.end());
    request.folderWildcards = true;
    request.enterDotNamedFolders = true;
    request.removeEmptiedFolders = key.flag == FileKeyFlag::RemoveSelf;
    return request;
}

} // namespace

void RunFileKeys(const Entry& entry, const Walk& walk, FolderSource& folders, UserInterface& ui) {
    FileTree& tree = walk.tree;
    const std::string name = tree.ToText(entry.name);
    RuleDeletions deletions(walk, ui, name);
    std::string unusable;
    std::optional<Exclusions> exclusions = Exclusions::Place(entry, tree, folders, unusable);
    if (!exclusions) {
        deletions.ReportError("时，排除项无法在本机使用，为免误删已跳过此规则的全部文件项",
                              " " + (unusable.empty() ? std::string("ExcludeKey") : unusable));
        return;
    }
    for (const FileKey& key : entry.fileKeys) {
        // Checked before each key only. Once a key has started, this loop runs all its expanded
        // paths before checking again.
        if (walk.disposal.Stopped()) {
            return;
        }
        const Expansion expansion = ExpandVariables(key.path, folders);
        if (!expansion.unknownVariable.empty()) {
            ui.AppendCleanupLog("[INFO][" + name + "]" + key.label + " 的路径含有本机没有的变量 " +
                                tree.ToText(expansion.unknownVariable) + "，已跳过\r\n");
            continue;
        }
        for (const std::u16string& path : expansion.paths) {
            deletions.Run(RequestOf(key, path, tree.ToText(path)), &*exclusions);
        }
    }
}

std::vector<RefusedFolder> RefusedFolders(const Entry& entry, FileTree& tree,
                                          const ProtectedSet* protectedFolders, FolderSource& folders) {
    std::vector<RefusedFolder> refused;
    for (const FileKey& key : entry.fileKeys) {
        for (const std::u16string& path : ExpandVariables(key.path, folders).paths) {
            for (std::u16string& folder :
                 zc::RefusedFolders(tree, protectedFolders, RequestOf(key, path, ""))) {
                refused.push_back({&key, std::move(folder)});
            }
        }
    }
    return refused;
}

} // namespace zc::winapp2
