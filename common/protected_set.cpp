#include "common/protected_set.h"

#include "common/folded_names.h"
#include "common/windows_path.h"

#include <optional>

namespace zc {

ProtectedSet ProtectedSet::Resolve(FileTree& tree, const std::vector<std::string>& folders) {
    ProtectedSet set;
    for (const std::string& folder : folders) {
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

bool ProtectedSet::IsSpelledAs(const std::string& resolvedPath) const {
    return spellings_.count(FoldCase(resolvedPath)) != 0;
}

} // namespace zc
