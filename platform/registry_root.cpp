/*
 * Maps each Winapp2 registry root to its predefined key handle. Only HKLM gets the 64-bit view.
 */
#include "platform/registry_root.h"

namespace zc {

using winapp2::RegistryRoot;

HKEY RegistryRootKey(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users:
        return HKEY_USERS;
    case RegistryRoot::CurrentConfig:
        return HKEY_CURRENT_CONFIG;
    }
    // Any root not handled above gives a null key.
    return nullptr;
}

REGSAM RegistryView(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? KEY_WOW64_64KEY : 0;
}

} // namespace zc
