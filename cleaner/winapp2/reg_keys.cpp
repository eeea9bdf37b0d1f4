/*
 * Turns an entry's RegKeys into registry deletion requests and its registry ExcludeKeys into
 * excluded paths. RunRegKeys hands both, with the mode, the tree, the backup and the user's kept
 * keys, to DeleteRegistryItems.
 */
#include "cleaner/winapp2/reg_keys.h"

namespace zc {

std::vector<RegistryRequest> RegistryRequestsOf(const winapp2::Entry& entry) {
    std::vector<RegistryRequest> requests;
    for (const winapp2::RegKey& regKey : entry.regKeys) {
        requests.push_back({regKey.key, regKey.valueName, regKey.label});
    }
    return requests;
}

std::vector<winapp2::RegistryPath> ExcludedKeysOf(const winapp2::Entry& entry) {
    std::vector<winapp2::RegistryPath> excluded;
    for (const winapp2::ExcludeKey& exclude : entry.excludeKeys) {
        // A registry exclusion without a parsed key adds nothing to the excluded list.
        if (exclude.kind == winapp2::ExcludeKind::Registry && exclude.key) {
            excluded.push_back(*exclude.key);
        }
    }
    return excluded;
}

RegKeyResult RunRegKeys(const winapp2::Entry& entry, CleanupMode mode, RegistryTree& registry,
                        RegistryBackup& backup, const std::vector<winapp2::RegistryPath>& keptKeys) {
    return DeleteRegistryItems(RegistryRequestsOf(entry), ExcludedKeysOf(entry), mode, registry, backup,
                               keptKeys);
}

} // namespace zc
