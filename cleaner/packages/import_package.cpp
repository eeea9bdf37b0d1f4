/*
 * Imports a rule package chosen by the user. A Winapp2 file goes to the library import; a .zcp
 * file within the size limit is unsealed and unpacked into the unpack folder. The unpacked files
 * are then checked in order: the check member, the name and type taken from the member file, their
 * use as folder names, whether they fit the registration line, the readability of the
 * configuration list, duplicates, and the load password of a locked rule. Every refusal goes
 * through Refuse, which removes the unpack folder; only the password-needed path leaves it in
 * place for the password window. An accepted rule has its package copy kept, is registered, gets
 * its files copied and its type recorded, and the unpack folder is removed.
 */
#include "cleaner/packages/import_package.h"

#include "cleaner/library/winapp2_import.h"
#include "cleaner/packages/load_pass_mark.h"
#include "cleaner/packages/package_paths.h"
#include "cleaner/packages/unpack_folder.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/registration_list.h"
#include "cleaner/store/store_paths.h"
#include "common/folder_name.h"
#include "common/ini_document.h"
#include "common/gbk_text.h"
#include "common/package_archive.h"
#include "common/rule_package.h"
#include "common/seal.h"
#include "platform/file_system.h"
#include "platform/working_folder.h"
#include "platform/profile.h"

#include <optional>

namespace zc {
namespace {

// Compared ignoring ASCII case, so "temp" or "WINAPP2" is refused as well.
bool IsReservedTypeFolder(const std::string& type) {
    return EqualsIgnoringAsciiCase(type, "Temp") || EqualsIgnoringAsciiCase(type, "Bukkit") ||
           EqualsIgnoringAsciiCase(type, "Winapp2");
}

constexpr const char* kNotAPackage = "请选择以.zcp结尾的ZC-Rules文件";
constexpr const char* kUnusableName = "该配置文件的规则名称或类型不能用作文件夹名，已拒绝导入！";
constexpr const char* kListUnreadable = "规则库的配置文件无法读取（可能被其他程序占用），已拒绝导入！";
constexpr const char* kNameCutInList = "该配置文件的规则名称含有“&&”或以“&”结尾，已拒绝导入！";
constexpr const char* kDuplicate = "该配置文件在库中同名配置文件，已拒绝导入！";
constexpr const char* kPasswordNeeded = "请在接下来的窗口中提供密码\r\n输入密码后请重新导入！";
constexpr const char* kPasswordVerified = "已验证密码，单击确定继续导入！";
constexpr const char* kImported = "已导入！";

// Only the last three characters are compared, with exact case: "a.ZCP" is refused, while a name
// ending in "zcp" without a dot is accepted.
bool EndsInZcp(const std::string& path) {
    return path.size() >= 3 && path.compare(path.size() - 3, 3, "zcp") == 0;
}

// Unseals the chosen package through the transient files temp.zcp and temp.zip
// and unpacks it into the emptied unpack folder.
void UnpackChosenPackage(const CleanerCore& core, const std::string& packagePath) {
    // Each transient file is deleted as soon as the next step has what it needs from it: the copy
    // once its bytes are read, the archive once it is unpacked.
    const std::string copy = core.PathOf(paths::kTempPackage);
    CopyOneFile(packagePath, copy);
    const std::string packageBytes = ReadFileBytes(copy);
    DeleteOneFile(copy);
    const std::string archive = core.PathOf(paths::kTempArchive);
    WriteFileBytes(archive, UnsealBytes(packageBytes, kPackageKey));
    UnpackArchiveFile(archive, core.PathOf(paths::kUnpackFolder));
    DeleteOneFile(archive);
}

// A rule of that name is known: its name occurs in the registration list (also
// inside a longer name), equals a registered name but for letter case (folders
// and INI sections ignore it), or its rule folder is already there.
bool IsAlreadyPresent(const CleanerCore& core, const std::string& registrations, const std::string& name,
                      const std::string& type) {
    if (FindText(registrations, name) != std::string::npos ||
        FileExists(core.PathOf(paths::kRulesDir) + type + "\\" + name)) {
        return true;
    }
    // Catches names that differ from a registered name only in letter case, which the substring
    // search above does not.
    for (const std::string& registered : ListedRuleNames(registrations)) {
        if (IsSameFileName(registered, name)) {
            return true;
        }
    }
    return false;
}

// Removes the unpack folder before showing the message, so a refused package leaves no unpacked
// files behind.
void Refuse(const CleanerCore& core, UserInterface& ui, const char* message) {
    RemoveWorkingFolder(core.PathOf(paths::kUnpackFolder));
    ui.ShowMessage(message, "Error");
}

void RegisterRule(const CleanerCore& core, const std::string& registrations, const std::string& name,
                  const std::string& type) {
    // The whole list is sealed and written again, with the new registration line after a CR LF.
    core.WriteSealedText(registrations + "\r\n" + RegistrationLine(name), core.PathOf(paths::kConfigList));
    // Only the Program type is also added to the program list and raises the rule counter by one.
    if (type == "Program") {
        AppendRegistration(core, paths::kProgramList, name);
        AddToRuleCounter(core, type, 1);
    }
}

void CopyRuleFiles(const CleanerCore& core, const std::string& name, const std::string& type) {
    const std::string ruleFolder = core.PathOf(paths::kRulesDir) + type + "\\" + name;
    CreateOneDirectory(ruleFolder);
    const std::string unpacked = core.PathOf(paths::kUnpackFolder);
    // Only these two members are copied into the rule folder; the check member is not kept.
    for (const char* member : {kMemberMember, kMainMember}) {
        CopyOneFile(unpacked + "\\" + member, ruleFolder + "\\" + member);
    }
}

} // namespace

ImportOutcome ImportPackage(const CleanerCore& core, UserInterface& ui) {
    const std::string packagePath = ui.ChooseOpenFile();
    if (IsWinapp2FileName(packagePath)) {
        // The library import's result maps only to imported or refused.
        return ImportWinapp2File(core, ui, packagePath) ? ImportOutcome::kLibraryImported : ImportOutcome::kRefused;
    }
    if (!EndsInZcp(packagePath)) {
        ui.ShowMessage(kNotAPackage, "Error");
        return ImportOutcome::kRefused;
    }
    // A file larger than any package is not copied or read at all.
    if (FileSizeOf(packagePath) > kMaxPackageBytes) {
        Refuse(core, ui, kDamagedPackageMessage);
        return ImportOutcome::kRefused;
    }
    UnpackChosenPackage(core, packagePath);

    const std::string unpacked = core.PathOf(paths::kUnpackFolder);
    // The check member must pass before any value is read from the unpacked files.
    if (!PassesPackageCheck(ReadFileBytes(unpacked + "\\" + kCheckMember))) {
        Refuse(core, ui, kDamagedPackageMessage);
        return ImportOutcome::kRefused;
    }
    const std::string memberFile = unpacked + "\\" + kMemberMember;
    const std::string name = ReadIniValue(memberFile, kBasicSection, kNameKey);
    const std::string type = ReadIniValue(memberFile, kBasicSection, kTypeKey);
    // Name and type become folder names below Rules and are removed with the rule
    // later; the working folders of the rule tree and the Winapp2 library's
    // folder are no rule type.
    if (!IsUsableFolderName(name) || !IsUsableFolderName(type) || IsReservedTypeFolder(type)) {
        Refuse(core, ui, kUnusableName);
        return ImportOutcome::kRefused;
    }
    // Refuses names that the registration line cannot hold unchanged.
    if (!FitsRegistrationLine(name)) {
        Refuse(core, ui, kNameCutInList);
        return ImportOutcome::kRefused;
    }

    const std::string listPath = core.PathOf(paths::kConfigList);
    // A missing list is created empty, so the first import can read it.
    if (!FileExists(listPath)) {
        core.WriteSealedText("", listPath);
    }
    const std::optional<std::string> readList = core.TryReadSealedText(listPath);
    if (!readList) {
        Refuse(core, ui, kListUnreadable);
        return ImportOutcome::kRefused;
    }
    const std::string& registrations = *readList;
    if (IsAlreadyPresent(core, registrations, name, type)) {
        Refuse(core, ui, kDuplicate);
        return ImportOutcome::kRefused;
    }

    // Only the exact value "True" marks a rule as locked.
    if (ReadIniValue(memberFile, kBasicSection, kLockLoadKey) == "True") {
        // CheckLoadPassword sets the mark to the rule name plus "PASS", so only a password
        // verified for this very name in this process lets the import go on.
        if (LoadPassVerified() != name + "PASS") {
            // The window reads the locked rule from the unpack folder, so it stays.
            ui.ShowMessage(kPasswordNeeded, "Tips");
            ui.ShowLoadPasswordWindow();
            return ImportOutcome::kPasswordNeeded;
        }
        ui.ShowMessage(kPasswordVerified, "Tips");
    }

    // The package is kept under its own file name before the rule is registered.
    CopyOneFile(packagePath, core.PathOf(paths::kPackageCopies) + LastPathPart(packagePath));
    RegisterRule(core, registrations, name, type);
    CopyRuleFiles(core, name, type);
    WriteIniValue(core.PathOf(paths::kRules), name, "Type", type);
    RemoveWorkingFolder(unpacked);
    ui.ShowMessage(kImported, "Error");
    return ImportOutcome::kImported;
}

} // namespace zc
