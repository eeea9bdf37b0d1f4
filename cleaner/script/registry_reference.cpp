/*
 * Resolves GETREG's hive name and path into a registry read through the host, splitting the path
 * at its last backslash into a key path and a value name.
 */
#include "cleaner/script/registry_reference.h"

#include "common/gbk_text.h"

namespace zc {
namespace {

struct HiveName {
    const char* name;
    RegistryHive hive;
};

// Names are compared exactly, so "current_user" or "HKEY_CURRENT_USER" is not a hive.
const HiveName kHives[] = {
    {"CLASSES_ROOT", RegistryHive::ClassesRoot},
    {"LOCAL_MACHINE", RegistryHive::LocalMachine},
    {"USERS", RegistryHive::Users},
    {"CURRENT_CONFIG", RegistryHive::CurrentConfig},
    {"CURRENT_USER", RegistryHive::CurrentUser},
};

// Position of the last "\" that is not the second byte of a double-byte character.
std::size_t LastBackslash(const std::string& path) {
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A lead byte takes the next byte with it, so a GBK trail byte that equals "\" is never
        // taken for a separator.
        if (IsGbkLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
        } else if (path[i] == '\\') {
            last = i;
        }
    }
    return last;
}

} // namespace

bool IsHiveName(const std::string& hiveName) {
    for (const HiveName& hive : kHives) {
        if (hiveName == hive.name) {
            return true;
        }
    }
    return false;
}

bool ReadRegistryReference(ScriptHost& host, const std::string& hiveName, const std::string& path,
                           std::string& text) {
    for (const HiveName& hive : kHives) {
        if (hiveName == hive.name) {
            const std::size_t split = LastBackslash(path);
            // For example, "Software\App\Path" reads value "Path" of key "Software\App";
            // "Software\App\" reads value "" of that key; "Path" alone reads "Path" from the root
            // key.
            text = split == std::string::npos
                       ? host.ReadRegistryText(hive.hive, "", path)
                       : host.ReadRegistryText(hive.hive, path.substr(0, split), path.substr(split + 1));
            // Returns true once the hive is known, whatever the read gives; text receives the
            // host's result.
            return true;
        }
    }
    return false;
}

} // namespace zc
