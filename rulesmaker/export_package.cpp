/*
 * Checks a rule's program name and name, writes the four member files into a fresh working folder,
 * zips them, seals the archive under the package key and writes it as <name>.zcp in the program
 * directory. A failed check shows one message and stops before anything is written. An existing
 * package is replaced only after the author agrees, and only by the final write. The working
 * folder is removed whether or not the members were written.
 */
#include "rulesmaker/export_package.h"

#include "common/folder_name.h"
#include "common/package_archive.h"
#include "common/rule_package.h"
#include "common/seal.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/working_folder.h"
#include "rulesmaker/chinese_chars.h"

#include <windows.h>

#include <vector>

namespace zc {
namespace {

constexpr char kNeedProgramName[] = "需要填写应用程序的名称";
constexpr char kNoChineseInName[] = "规则名称不能存在汉字！";
constexpr char kNameNotAFileName[] = "规则名称不能用作文件名，请换一个名称！";
constexpr char kNameCutInList[] = "规则名称不能含有“&&”或以“&”结尾，请换一个名称！";
constexpr char kExportFailed[] = "导出失败，未能写入规则包，运行目录下的文件未被改动！";
constexpr char kExportDone[] = "导出完成，已成功导出到运行目录下！";

// Listing order of the working folder, which is the order in the archive.
const char* const kMemberNames[] = {"Check.zcc", "Edit.zcc", "Main.zcc", "Member.zcc"};

// A folder that did not exist before; empty when none could be created.
std::string CreateFreshFolder(const std::string& parent, const std::string& stem) {
    // Names run parent\stem-<process id>-0, -1 and so on. A failed creation is retried only while
    // that name already exists, so any other failure ends the search at once.
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = parent + "\\" + stem + "-" + std::to_string(GetCurrentProcessId()) +
                                      "-" + std::to_string(attempt);
        if (CreateOneDirectory(candidate)) {
            return candidate;
        }
        if (!FileExists(candidate)) {
            break;
        }
    }
    return {};
}

bool WriteMemberFiles(const RuleFields& rule, const std::string& folder) {
    const std::string member = folder + "\\Member.zcc";
    const std::pair<const char*, std::string> basic[] = {
        {"Name", rule.name},
        {"Author", rule.author},
        {"Version", rule.version},
        {"ProgramName", rule.programName},
        {"ProcessName", rule.processName},
        {"Type", "Program"},
        {"SpecVer", rule.specVer.empty() ? "0" : rule.specVer},
        {"LockLoad", rule.encryptionId.empty() ? "False" : "True"},
        {"LockEdit", rule.obfuscationId.empty() ? "False" : "True"},
    };
    for (const auto& [key, value] : basic) {
        WriteIniValue(member, "Basic", key, value);
    }

    std::string main = SealBytes(rule.script, kDefaultScriptKey);
    std::string edit = SealBytes("True-" + rule.name, kDefaultScriptKey);
    if (!rule.obfuscationId.empty()) {
        edit = SealBytes(rule.encryptionId, rule.obfuscationId);
    }
    if (!rule.encryptionId.empty()) {
        main = SealBytes(rule.script, rule.encryptionId);
    }
    // Reading Type back confirms that Member.zcc was written, since the INI writes report nothing
    // here. The && chain stops at the first failed file write.
    return ReadIniValue(member, "Basic", "Type") == "Program" &&
           WriteFileBytes(folder + "\\Main.zcc", main) && WriteFileBytes(folder + "\\Edit.zcc", edit) &&
           WriteFileBytes(folder + "\\Check.zcc", "True");
}

// The archive of the members written into a fresh working folder, which is
// removed again with what it holds.
std::string BuildMemberArchive(const RuleFields& rule, const std::string& workParent) {
    const std::string folder = CreateFreshFolder(workParent, "ZC-RulesMaker");
    if (folder.empty()) {
        return {};
    }
    std::vector<ArchiveMember> members;
    // Members are collected only when every file was written, so a partial set never reaches the
    // archive.
    if (WriteMemberFiles(rule, folder)) {
        for (const char* name : kMemberNames) {
            members.push_back({name, ReadFileBytes(folder + "\\" + name)});
        }
    }
    RemoveWorkingFolder(folder);
    return members.empty() ? std::string() : BuildZipArchive(members);
}

} // namespace

bool ExportPackage(const RuleFields& rule, const std::string& programDirectory, const std::string& workParent,
                   MakerMessages& messages) {
    if (rule.programName.empty()) {
        messages.ShowMessage(kNeedProgramName, "Error");
        return false;
    }
    if (!ChineseCharsOf(rule.name).empty()) {
        messages.ShowMessage(kNoChineseInName, "Error");
        return false;
    }
    if (!IsUsableFolderName(rule.name)) {
        messages.ShowMessage(kNameNotAFileName, kMakerCaption);
        return false;
    }
    if (!FitsRegistrationLine(rule.name)) {
        messages.ShowMessage(kNameCutInList, kMakerCaption);
        return false;
    }
    const std::string target = programDirectory + "\\" + rule.name + ".zcp";
    if (FileExists(target) &&
        !messages.AskYesNo("运行目录下已有规则包 " + rule.name + ".zcp，要替换它吗？", kMakerCaption)) {
        return false;
    }
    const std::string archive = BuildMemberArchive(rule, workParent);
    const std::string package = SealBytes(archive, kPackageKey);
    // An empty sealed result is treated the same as a failed write.
    if (package.empty() || !WriteFileBytes(target, package)) {
        messages.ShowMessage(kExportFailed, kMakerCaption);
        return false;
    }
    messages.ShowMessage(kExportDone, kMakerCaption);
    return true;
}

} // namespace zc
