#pragma once
// The real registry, HKLM in its 64-bit view whatever the program's width.
#include "cleaner/engine/registry_tree.h"

namespace zc {

class WindowsRegistryTree : public RegistryTree {
  public:
    RegistryRead Read(const winapp2::RegistryPath& key) override;
    RegistryStatus DeleteValue(const winapp2::RegistryPath& key, const std::u16string& name) override;
    RegistryStatus DeleteKey(const winapp2::RegistryPath& key) override;
    // Failed only when the system denies the access a deletion asks for.
    RegistryStatus MayDelete(const winapp2::RegistryPath& key,
                             const std::optional<std::u16string>& valueName) override;
};

} // namespace zc
