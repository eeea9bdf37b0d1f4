/*
 * Collects, for every entry of a Winapp2 library, the FileKey folders a run would refuse and the
 * RegKeys the registry guard would not admit. Each finding carries the entry name, the key label,
 * its line and the target.
 */
#include "cleaner/winapp2/guard_check.h"

#include "cleaner/winapp2/file_keys.h"
#include "common/registry_guard.h"
#include "common/winapp2/text16.h"

namespace zc::winapp2 {

std::vector<Finding> GuardFindings(const Library& library, FolderSource& folders, FileTree& tree,
                                   const ProtectedSet* protectedFolders) {
    std::vector<Finding> findings;
    for (const Entry& entry : library.entries) {
        for (const RefusedFolder& refused : RefusedFolders(entry, tree, protectedFolders, folders)) {
            findings.push_back({entry.name, Widen(refused.key->label), refused.key->line,
                                Problem::PathRefused, refused.path});
        }
        for (const RegKey& key : entry.regKeys) {
            if (!RegistryGuard::Admit({key.key, key.valueName})) {
                // Builds the target as root, key path and value. For example, root R, key path
                // "Software\A" and value "V" give "R\Software\A|V"; an empty key path leaves just
                // the root.
                std::u16string target = ShortRootName(key.key.root);
                target += key.key.keyPath.empty() ? u"" : u"\\" + key.key.keyPath;
                if (key.valueName) {
                    target += u"|" + *key.valueName;
                }
                findings.push_back(
                    {entry.name, Widen(key.label), key.line, Problem::RegistryRefused, target});
            }
        }
    }
    return findings;
}

} // namespace zc::winapp2
