/*
 * Implements CleanerCore's operations, each of which joins a path under the program directory and
 * reads or writes a sealed file or an INI value there. Rule metadata comes from a rule's
 * Member.zcc in its type folder. A rule's type and load password come from the rules index, and
 * whether it is enabled comes from the sum file. ReadRuleScript chains these lookups to find and
 * unseal a rule's Main.zcc.
 */
#include "cleaner/store/cleaner_core.h"

#include "cleaner/store/store_paths.h"
#include "common/gbk_text.h"
#include "common/seal.h"
#include "platform/file_system.h"
#include "platform/profile.h"

#include <utility>

namespace zc {
namespace {

// Each parent is listed before its children, so a parent is created before the folders inside it.
constexpr const char* kLayout[] = {
    "\\Bin",           "\\Bin\\Config", "\\Bin\\Style",  "\\Rules",         "\\Rules\\Program",
    "\\Rules\\System", "\\Rules\\Auto", "\\Rules\\Temp", "\\Rules\\Bukkit",
};

} // namespace

CleanerCore::CleanerCore(std::string programDirectory) : programDirectory_(std::move(programDirectory)) {}

void CleanerCore::CreateLayout() const {
    for (const char* directory : kLayout) {
        CreateOneDirectory(PathOf(directory));
    }
}

void CleanerCore::WriteSealedText(const std::string& text, const std::string& path) const {
    WriteFileBytes(path, SealBytes(text, kSettingsKey));
}

std::string CleanerCore::ReadSealedText(const std::string& path) const {
    return TryReadSealedText(path).value_or("");
}

// Only a failed read gives nothing; any other outcome unseals the bytes that were read. The text
// ends at the first zero byte.
std::optional<std::string> CleanerCore::TryReadSealedText(const std::string& path) const {
    std::string sealed;
    if (ReadWholeFile(path, sealed) == ReadOutcome::kFailed) {
        return std::nullopt;
    }
    return TextUpToZero(UnsealBytes(sealed, kSettingsKey));
}

std::string CleanerCore::MemberValue(const std::string& type, const std::string& name,
                                     const std::string& key) const {
    return ReadIniValue(PathOf(paths::kRulesDir + type + "\\" + name + "\\Member.zcc"), "Basic", key);
}

std::string CleanerCore::RuleAuthor(const std::string& type, const std::string& name) const {
    return MemberValue(type, name, "Author");
}

std::string CleanerCore::RuleVersion(const std::string& type, const std::string& name) const {
    return MemberValue(type, name, "Version");
}

std::string CleanerCore::RuleProgramName(const std::string& type, const std::string& name) const {
    return MemberValue(type, name, "ProgramName");
}

std::string CleanerCore::RuleProcessName(const std::string& type, const std::string& name) const {
    return MemberValue(type, name, "ProcessName");
}

std::string CleanerCore::RuleType(const std::string& name) const {
    return ReadIniValue(PathOf(paths::kRules), name, "Type");
}

// The section is the type followed by Status: type Program, for example, reads [ProgramStatus]
// with the rule name as the key. Only the exact text True counts as enabled.
bool CleanerCore::IsRuleEnabled(const std::string& type, const std::string& name) const {
    return ReadIniValue(PathOf(paths::kSum), type + "Status", name) == "True";
}

bool CleanerCore::HasLoadPassword(const std::string& name) const {
    return !RuleLoadPassword(name).empty();
}

std::string CleanerCore::RuleLoadPassword(const std::string& name) const {
    return ReadIniValue(PathOf(paths::kRules), name, "LoadPass");
}

std::string CleanerCore::ReadRuleScript(const std::string& name) const {
    const std::string type = RuleType(name);
    const std::string sealed = ReadFileBytes(PathOf(paths::kRulesDir + type + "\\" + name + "\\Main.zcc"));
    // A rule with a load password is sealed with that password; any other rule is sealed with the
    // default script key.
    const std::string key = HasLoadPassword(name) ? RuleLoadPassword(name) : std::string(kDefaultScriptKey);
    return TextUpToZero(UnsealBytes(sealed, key));
}

} // namespace zc
