#pragma once
// The registry as registry cleaning sees it: a key's values and the names
// of its subkeys, and the removal of one value or of one key without
// subkeys. Every call names its key from the root; HKLM is seen in its
// 64-bit view. The Windows build passes the real registry; tests pass one in
// memory.
#include "common/winapp2/registry_path.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zc {

// A value as the registry holds it: its type number (REG_SZ is 1,
// REG_DWORD 4, ...) and its bytes exactly as stored.
struct RegistryValue {
    std::u16string name; // "" for the key's default value
    std::uint32_t type = 0;
    std::string data;
};

struct RegistryKeyContent {
    std::vector<RegistryValue> values;
    std::vector<std::u16string> subkeys; // names as listed
};

enum class RegistryStatus {
    Done,
    Missing, // the key or value is not there
    Failed,  // access denied, or any other failure
};

struct RegistryRead {
    RegistryStatus status = RegistryStatus::Missing;
    RegistryKeyContent content; // when Done
};

class RegistryTree {
  public:
    virtual ~RegistryTree() = default;

    virtual RegistryRead Read(const winapp2::RegistryPath& key) = 0;
    // The name as listed: compared exactly.
    virtual RegistryStatus DeleteValue(const winapp2::RegistryPath& key, const std::u16string& name) = 0;
    // Fails for a key that still has subkeys.
    virtual RegistryStatus DeleteKey(const winapp2::RegistryPath& key) = 0;
    // Whether this account may delete the key (valueName none) or one of
    // its values, asked without deleting anything: Failed when it may not.
    virtual RegistryStatus MayDelete(const winapp2::RegistryPath& key,
                                     const std::optional<std::u16string>& valueName) = 0;
};

} // namespace zc
