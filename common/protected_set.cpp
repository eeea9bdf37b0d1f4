/*
 * Builds the protected set from three lists of GBK paths, keeping only the fully qualified ones.
 * Every listed folder, off-limits and never-swept ones included, goes into the spellings and, when
 * it is a folder now, into the identities. The off-limits and never-swept lists also get lookups
 * of their own. After Resolve the set is only read.
 */
#include "common/protected_set.h"

#include "common/folded_names.h"
#include "common/windows_path.h"

#include <algorithm>
#include <optional>

namespace zc {

ProtectedSet ProtectedSet::Resolve(FileTree& tree, const std::vector<std::string>& folders,
                                   const std::vector<std::string>& offLimits,
                                   const std::vector<std::string>& neverSwept) {
    ProtectedSet set;
    std::vector<std::string> all = folders;
    for (const std::string& folder : neverSwept) {
        const WindowsPath path = ReadWindowsPath(folder);
        if (path.IsFullyQualified()) {
            all.push_back(path.text);
            set.unsweptSpellings_.insert(FoldCase(path.text));
            // A never-swept folder that does not exist yet still counts by its spelling.
            if (const std::optional<FileIdentity> identity = tree.DirectoryIdentity(tree.FromText(path.text))) {
                set.unsweptIdentities_.insert(*identity);
            }
        }
    }
    for (const std::string& folder : offLimits) {
        const WindowsPath path = ReadWindowsPath(folder);
        if (path.IsFullyQualified()) {
            all.push_back(path.text);
            // Stored folded with a trailing backslash so that the prefix test in IsOffLimits stops
            // at a whole path part.
            set.offLimits_.push_back(FoldCase(path.text) + (path.text.back() == '\\' ? "" : "\\"));
        }
    }
    for (const std::string& folder : all) {
        const WindowsPath path = ReadWindowsPath(folder);
        if (!path.IsFullyQualified()) {
            continue;
        }
        set.spellings_.insert(FoldCase(path.text));
        if (const std::optional<FileIdentity> identity = tree.DirectoryIdentity(tree.FromText(path.text))) {
            set.identities_.insert(*identity);
        }
    }
    return set;
}

bool ProtectedSet::IsOffLimits(const std::string& resolvedPath) const {
    // The added backslash lets the folder itself match: "C:\A" becomes "C:\A\", which starts with
    // the stored "C:\A\", while "C:\AB\" does not.
    const std::string folded = FoldCase(resolvedPath) + "\\";
    return std::any_of(offLimits_.begin(), offLimits_.end(), [&](const std::string& folder) {
        return folded.compare(0, folder.size(), folder) == 0;
    });
}

bool ProtectedSet::IsSpelledAsNeverSwept(const std::string& resolvedPath) const {
    return unsweptSpellings_.count(FoldCase(resolvedPath)) != 0;
}

bool ProtectedSet::IsSpelledAs(const std::string& resolvedPath) const {
    return spellings_.count(FoldCase(resolvedPath)) != 0;
}

} // namespace zc
