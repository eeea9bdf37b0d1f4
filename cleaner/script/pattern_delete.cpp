#include "cleaner/script/pattern_delete.h"

#include "common/gbk_text.h"

namespace zc {

bool IsFileNameMask(const std::string& mask) {
    return FindText(mask, ".") != std::string::npos && FindText(mask, "\\") == std::string::npos &&
           FindText(mask, "/") == std::string::npos;
}

WalkResult DeleteMatchingFiles(ScriptHost& host, FileDisposal& disposal, const AdmittedPath& directory,
                               const std::string& mask, bool recurse, WalkObserver* observer) {
    if (!IsFileNameMask(mask)) {
        return {WalkOutcome::Done, 0};
    }
    FileTree& tree = host.Tree();
    const std::string& path = directory.Text();
    const Walk walk{tree, disposal, &host.ProtectedIdentities(), observer};
    return RemoveMatchingFiles(walk, tree.FromText(path), path, FileMask(tree.FromText(mask)), recurse);
}

int DeleteMatchingFiles(ScriptHost& host, const AdmittedPath& directory, const std::string& mask,
                        bool recurse, int count) {
    PlainDeletion deletion;
    return count + DeleteMatchingFiles(host, deletion, directory, mask, recurse).removedFiles;
}

} // namespace zc
