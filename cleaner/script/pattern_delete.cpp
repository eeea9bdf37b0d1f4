#include "cleaner/script/pattern_delete.h"

#include "common/file_mask.h"
#include "common/gbk_text.h"

namespace zc {
namespace {

int DeleteInTree(FileOperations& files, const std::string& directory, const std::string& pattern,
                 const FileMask& mask, bool recurse, int count) {
    for (const DirectoryEntry& entry : files.ListMatches(directory + pattern)) {
        if (!entry.isDirectory && mask.Matches(entry.name) && files.DeleteOneFile(directory + entry.name)) {
            ++count;
        }
    }
    if (recurse) {
        for (const DirectoryEntry& entry : files.ListMatches(directory + "*.*")) {
            if (entry.isDirectory && !entry.isLink && entry.name[0] != '.') {
                count = DeleteInTree(files, directory + entry.name + "\\", pattern, mask, true, count);
            }
        }
    }
    return count;
}

} // namespace

bool IsFileNameMask(const std::string& mask) {
    return FindText(mask, ".") != std::string::npos && FindText(mask, "\\") == std::string::npos &&
           FindText(mask, "/") == std::string::npos;
}

int DeleteMatchingFiles(FileOperations& files, const AdmittedPath& directory, const std::string& mask,
                        bool recurse, int count) {
    const std::string& path = directory.Text();
    // A cut-off last character would swallow the "\" joined to it, and a last
    // "\" byte may be the second byte of a character: either way the search
    // would reach names beside the directory instead of inside it.
    if (!IsFileNameMask(mask) || path.empty() || EndsInCutCharacter(path)) {
        return count;
    }
    const bool endsInBackslash = path.back() == '\\' && !EndsInCutCharacter(path.substr(0, path.size() - 1));
    return DeleteInTree(files, endsInBackslash ? path : path + "\\", mask, FileMask(mask), recurse, count);
}

} // namespace zc
