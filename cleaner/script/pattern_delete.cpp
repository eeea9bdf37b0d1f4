/*
 * Checks an RML mask, then passes the admitted directory and the mask to RemoveMatchingFiles,
 * converting both to the tree's name form. The second overload builds a plain walk over the host's
 * tree and adds the number of files removed to a running count.
 */
#include "cleaner/script/pattern_delete.h"

#include "common/gbk_text.h"

namespace zc {

bool IsFileNameMask(const std::string& mask) {
    // For example, "*.log" passes; "*" has no dot and "logs\*.log" has a separator.
    return FindText(mask, ".") != std::string::npos && FindText(mask, "\\") == std::string::npos &&
           FindText(mask, "/") == std::string::npos;
}

WalkResult DeleteMatchingFiles(const Walk& walk, const AdmittedPath& directory, const std::string& mask,
                               bool recurse) {
    if (!IsFileNameMask(mask)) {
        // A bad mask counts as a finished walk with nothing removed, not as an error.
        return {WalkOutcome::Done, 0};
    }
    const std::string& path = directory.Text();
    return RemoveMatchingFiles(walk, walk.tree.FromText(path), path, FileMask(walk.tree.FromText(mask)),
                               recurse);
}

int DeleteMatchingFiles(ScriptHost& host, const AdmittedPath& directory, const std::string& mask,
                        bool recurse, int count) {
    // The host overload deletes files outright and checks them against the host's protected
    // identities.
    PlainDeletion deletion;
    const Walk walk{host.Tree(), deletion, &host.ProtectedIdentities()};
    return count + DeleteMatchingFiles(walk, directory, mask, recurse).removedFiles;
}

} // namespace zc
