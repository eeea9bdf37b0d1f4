#pragma once
// The gate every registry deletion passes: what the key's spelling alone
// decides. It refuses the keys that Windows and programs depend on as
// wholes, whatever root, long root name, case or 32-bit view spells them:
// - hive roots (HKCU, HKU\<user>, HKU\<user>_Classes, HKLM, HKCR);
// - keys of fewer than three parts below a user's or the machine's hive
//   (HKCU\Software, HKLM\SOFTWARE\Microsoft), and keys of fewer than three
//   parts below a class root (HKCR\.txt, HKCR\CLSID\{...}), which is HKCR,
//   HKU\<user>_Classes and Software\Classes of either hive;
// - everything of HKLM outside SOFTWARE (SYSTEM, SAM, SECURITY, HARDWARE)
//   and everything of HKCC, which shows a part of SYSTEM;
// - the Windows\CurrentVersion and Windows NT\CurrentVersion keys wherever
//   they stand, their parents (keys ending in Microsoft\Windows,
//   Microsoft\Windows NT or Software\Microsoft, and the keys of that chain
//   below a hive) and the keys directly below them (Explorer, Uninstall);
// - every key with a Run, RunOnce, RunOnceEx, RunServices,
//   RunServicesOnce or Policies part, and all below it.
// A value may be deleted where its key's part count alone refuses the key
// (a value of HKCU\Software\Vendor); never in a hive root, a class root's
// short keys, an area refused whole, a CurrentVersion key, its parents, or
// below a Run or Policies key. A key directly below CurrentVersion keeps
// its values deletable: only the tree as a whole is refused.
#include "common/winapp2/registry_path.h"

#include <optional>
#include <string>
#include <utility>

namespace zc {

// A registry key with everything below it, or one value of the key (an
// empty name is the key's default value).
struct RegistryTarget {
    winapp2::RegistryPath key;
    std::optional<std::u16string> valueName;
};

// A target that the registry guard let through.
class AdmittedRegistryTarget {
  public:
    const RegistryTarget& Target() const { return target_; }

  private:
    friend class RegistryGuard;
    explicit AdmittedRegistryTarget(RegistryTarget target) : target_(std::move(target)) {}
    RegistryTarget target_;
};

class RegistryGuard {
  public:
    // The target, or nothing when its deletion is refused.
    static std::optional<AdmittedRegistryTarget> Admit(const RegistryTarget& target);
};

} // namespace zc
