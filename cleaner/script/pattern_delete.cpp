#include "cleaner/script/pattern_delete.h"

#include "common/file_mask.h"
#include "common/gbk_text.h"

namespace zc {
namespace {

// One listing per directory: the mask is matched here against each long
// name, so the search need not match it (and its short-name matches are
// never wanted).
int DeleteInTree(FileOperations& files, FileDisposal& disposal, const std::string& directory,
                 const FileMask& mask, bool recurse, int count) {
    for (const DirectoryEntry& entry : files.ListMatches(directory + "*")) {
        if (disposal.Stopped()) {
            break;
        }
        if (!entry.isDirectory) {
            if (mask.Matches(entry.name) && disposal.RemoveFile(directory + entry.name, entry.size)) {
                ++count;
            }
        } else if (recurse && !entry.isLink && entry.name[0] != '.') {
            count = DeleteInTree(files, disposal, directory + entry.name + "\\", mask, true, count);
        }
    }
    return count;
}

} // namespace

bool IsFileNameMask(const std::string& mask) {
    return FindText(mask, ".") != std::string::npos && FindText(mask, "\\") == std::string::npos &&
           FindText(mask, "/") == std::string::npos;
}

int DeleteMatchingFiles(FileOperations& files, FileDisposal& disposal, const AdmittedPath& directory,
                        const std::string& mask, bool recurse, int count) {
    const std::string& path = directory.Text();
    // A cut-off last character would swallow the "\" joined to it, and a last
    // "\" byte may be the second byte of a character: either way the search
    // would reach names beside the directory instead of inside it.
    if (!IsFileNameMask(mask) || path.empty() || EndsInCutCharacter(path)) {
        return count;
    }
    const bool endsInBackslash = path.back() == '\\' && !EndsInCutCharacter(path.substr(0, path.size() - 1));
    return DeleteInTree(files, disposal, endsInBackslash ? path : path + "\\", FileMask(mask), recurse, count);
}

int DeleteMatchingFiles(FileOperations& files, const AdmittedPath& directory, const std::string& mask,
                        bool recurse, int count) {
    PlainDeletion deletion(files);
    return DeleteMatchingFiles(files, deletion, directory, mask, recurse, count);
}

} // namespace zc
