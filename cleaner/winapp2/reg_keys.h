#pragma once
// The RegKeys of a Winapp2 entry as registry requests: each a key with
// everything below it or one value, keeping what the entry's REG ExcludeKeys
// and the user's keep list name.
#include "cleaner/engine/registry_deletion.h"
#include "common/winapp2/entry.h"

#include <vector>

namespace zc {

// The entry's RegKeys as requests, in order, and the keys its REG ExcludeKeys keep.
std::vector<RegistryRequest> RegistryRequestsOf(const winapp2::Entry& entry);
std::vector<winapp2::RegistryPath> ExcludedKeysOf(const winapp2::Entry& entry);

// The entry's RegKeys in order. The backup is used only by a cleanup.
RegKeyResult RunRegKeys(const winapp2::Entry& entry, CleanupMode mode, RegistryTree& registry,
                        RegistryBackup& backup, const std::vector<winapp2::RegistryPath>& keptKeys = {});

} // namespace zc
