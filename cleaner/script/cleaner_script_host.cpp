/*
 * Implements ScriptHost against the real machine for the running cleaner: the system file tree,
 * the Windows registry, the user name, and INI files under the cleaner's folder located through
 * CleanerCore::PathOf. Each method reads its source afresh. The host holds only a reference to the
 * core, which must outlive it.
 */
#include "cleaner/script/cleaner_script_host.h"

#include "cleaner/engine/quarantine_runs.h"

#include "cleaner/engine/protected_folders.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/store_paths.h"
#include "common/profile_number.h"
#include "platform/gbk.h"
#include "platform/personal_folders.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/system_tree.h"

#include <windows.h>

namespace zc {
namespace {

// Counted in wide characters for GetUserNameW, including the terminating null.
constexpr DWORD kUserNameBuffer = 50;

// Maps the script's hive enum to the predefined registry root; CurrentUser and any value outside
// the listed cases give HKEY_CURRENT_USER.
HKEY RootKeyOf(RegistryHive hive) {
    switch (hive) {
    case RegistryHive::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegistryHive::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegistryHive::Users:
        return HKEY_USERS;
    case RegistryHive::CurrentConfig:
        return HKEY_CURRENT_CONFIG;
    case RegistryHive::CurrentUser:
        break;
    }
    return HKEY_CURRENT_USER;
}

} // namespace

FileTree& CleanerScriptHost::Tree() {
    return SystemTree();
}

std::vector<std::string> CleanerScriptHost::ProtectedFolders() {
    // The protected folders are worked out from the cleaner's own root folder.
    return SystemProtectedFolders(core_.PathOf(""));
}

std::optional<PersonalPlaces> CleanerScriptHost::ResolvePersonalPlaces() {
    // Returning nothing turns the personal-file guard off for the run.
    if (!GuardsPersonalFiles(core_)) {
        return std::nullopt;
    }
    return PersonalPlaces::Resolve(Tree(), PersonalFolderPaths(), ChatStorePaths());
}

std::vector<std::string> CleanerScriptHost::FoldersNeverSwept() {
    // The cleaner's own folder is the one folder never swept.
    return {core_.PathOf("")};
}

std::vector<std::string> CleanerScriptHost::FoldersOffLimits() {
    // The quarantine folders start the list, and the cleaner's bin and Rules folders are added to
    // it.
    std::vector<std::string> folders = QuarantineFolderTree();
    // The cleaner's own state: its configuration and its rules with the
    // imported Winapp2 library.
    folders.push_back(core_.PathOf(paths::kBin));
    folders.push_back(core_.PathOf("\\Rules"));
    return folders;
}

std::string CleanerScriptHost::UserName() {
    wchar_t buffer[kUserNameBuffer] = {};
    DWORD size = kUserNameBuffer;
    // GetUserNameW fails when the name and its null do not fit in 50 characters, which yields "".
    if (!GetUserNameW(buffer, &size)) {
        return "";
    }
    const std::string name = ToGbk(buffer);
    // The GBK form can take more bytes than the wide name has characters; 50 bytes or more also
    // gives "".
    return name.size() < kUserNameBuffer ? name : "";
}

int CleanerScriptHost::SecurityLevel() {
    // The default " 0" is the text ParseProfileNumber receives when the key is missing.
    return ParseProfileNumber(ReadIniValue(core_.PathOf(paths::kSecurity), "Command", "Level", " 0"));
}

std::string CleanerScriptHost::ReadVariable(const std::string& ruleName, const std::string& name) {
    // The rule name is the section, so two rules that use the same variable name keep separate
    // values.
    return ReadIniValue(core_.PathOf(paths::kVariableStore), ruleName, name);
}

void CleanerScriptHost::StoreVariable(const std::string& ruleName, const std::string& name,
                                      const std::string& value) {
    WriteIniValue(core_.PathOf(paths::kVariableStore), ruleName, name, value);
}

std::string CleanerScriptHost::ReadRegistryText(RegistryHive hive, const std::string& keyPath,
                                                const std::string& valueName) {
    return zc::ReadRegistryText(RootKeyOf(hive), keyPath, valueName);
}

} // namespace zc
