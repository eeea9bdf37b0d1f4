#pragma once
// The registry requests of a rule: each deletes a key with everything below
// it, or one value of a key, keeping the keys the rule excludes. A key that
// holds an excluded key is not deleted whole: its values and its other
// subkeys go, the chain of keys down to the excluded one stays.
//
// Every target passes the registry guard first. In a cleanup, all that a
// request deletes is appended to the backup before anything of it is
// deleted; when the backup cannot be written nothing of that request is
// deleted. An analysis plans the same items and deletes nothing, so it
// lists exactly what a cleanup of the same registry deletes. A missing key
// or value is no error: there is nothing to delete.
//
// The keys of the user's keep list stay the same way as excluded ones, for
// rule; the result counts what of them a request reached.
//
// What this account may not delete is found before the backup is written,
// in a cleanup and an analysis alike, and neither backed up nor counted. Keys
// under HKCR are this user's: they are read and deleted in
// HKCU\Software\Classes, never in the machine's part of the class root.
#include "cleaner/engine/cleanup_report.h"
#include "cleaner/engine/deletion_requests.h"
#include "cleaner/engine/registry_tree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zc {

// Where the text of what is deleted goes first (a .reg file), kept apart by
// hive: what is under HKCU restores without administrator rights.
class RegistryBackup {
  public:
    virtual ~RegistryBackup() = default;
    // True once the text of keys under the root is stored; false when it could not be.
    virtual bool Append(winapp2::RegistryRoot root, const std::u16string& regText) = 0;
};

// One deleted (or, in an analysis, deletable) item: a key with everything
// below it counts once, as "HKCU\Software\Vendor\App\Recent"; a value on
// its own as "HKCU\Software\Vendor\App\Settings|LastPath".
struct RegistryItem {
    std::u16string text;
    bool isValue = false;
};

enum class RegKeyProblem {
    Refused,      // the registry guard refused the target
    Unreadable,   // a key whose content decides what goes could not be read: nothing deleted
    BackupFailed, // the backup could not be written (or the key could not be read for it): nothing deleted
    DeleteFailed, // the backup was written, but the key or value could not be deleted
    NeedsAdmin,   // this account may not delete the key or value: neither backed up nor deleted
};

struct RegKeyFinding {
    RegKeyProblem problem;
    std::string label;     // where the request stands in its rule: "RegKey3"
    std::u16string target; // as items are written
};

struct RegKeyResult {
    std::vector<RegistryItem> items;
    std::vector<RegKeyFinding> findings;
    // Keys and values a RegKey named that stayed for the keep list, and keys
    // kept whole for it below a key that a RegKey named.
    std::uint64_t keptByList = 0;
};

// HKLM, and HKU\.DEFAULT (the profile of the logon screen): the registry an
// elevated run of the machine-wide part cleans, and nothing of a user's.
bool IsMachineWideKey(const winapp2::RegistryPath& key);

// The requests in order. The backup is used only by a cleanup.
RegKeyResult DeleteRegistryItems(const std::vector<RegistryRequest>& requests,
                                 const std::vector<winapp2::RegistryPath>& excluded, CleanupMode mode,
                                 RegistryTree& registry, RegistryBackup& backup,
                                 const std::vector<winapp2::RegistryPath>& keptKeys);

} // namespace zc
