// check: the rules maker's check of a rule script, for a package or a script
// file.
#include "cleaner/library/winapp2_import.h"
#include "cleaner/script/rule_check.h"
#include "common/gbk_text.h"
#include "common/ini_document.h"
#include "common/rule_package.h"
#include "common/seal.h"
#include "console/command_handlers.h"
#include "console/password_prompt.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <algorithm>

namespace zc {
namespace {

// Loads the text of a rule script named on the command line, prints each finding of the rule check
// and ends with a count of errors and warnings. A file name that IsWinapp2FileName accepts goes to
// CheckWinapp2File instead. A path ending in ".zcp", in any ASCII case, is opened as a sealed
// package whose check, member and main members must all be present; other files are read as text
// and converted to GBK.
bool IsPackagePath(const std::string& path) {
    return path.size() >= 4 && EqualsIgnoringAsciiCase(path.substr(path.size() - 4), ".zcp");
}

const std::string* MemberBytes(const std::vector<ArchiveMember>& members, const char* name) {
    const auto found = std::find_if(members.begin(), members.end(),
                                    [name](const ArchiveMember& member) { return member.name == name; });
    return found == members.end() ? nullptr : &found->bytes;
}

// The script of the package, unsealed under the default script key or, for a
// locked rule, under its load password; nothing when it cannot be had.
std::optional<std::string> PackageScript(const CommandContext& context, const std::string& path) {
    std::vector<ArchiveMember> members;
    // Because of the &&, a file over kMaxPackageBytes is never read, so members stays empty and
    // every lookup below returns null, which reports the package as damaged.
    const bool unsealed = FileSizeOf(path) <= kMaxPackageBytes && UnsealPackage(ReadFileBytes(path), members);
    const std::string* check = MemberBytes(members, kCheckMember);
    const std::string* member = MemberBytes(members, kMemberMember);
    const std::string* main = MemberBytes(members, kMainMember);
    if (!unsealed || check == nullptr || !PassesPackageCheck(*check) || member == nullptr ||
        main == nullptr) {
        context.out.Line(kDamagedPackageMessage);
        return std::nullopt;
    }
    // Only the exact value "True" marks a locked rule; any other value unseals the script with the
    // default script key.
    if (IniDocument::Parse(*member).Get(kBasicSection, kLockLoadKey) != "True") {
        return TextUpToZero(UnsealBytes(*main, kDefaultScriptKey));
    }
    const std::optional<std::string> password = LoadPasswordOf(context);
    if (!password) {
        return std::nullopt;
    }
    std::string script = TextUpToZero(UnsealBytes(*main, *password));
    // An empty script from a non-empty main member is read as a wrong password. An empty main
    // member gives an empty script without this message.
    if (script.empty() && !main->empty()) {
        context.out.Line("密码错误，无法读取该规则的脚本！");
        return std::nullopt;
    }
    return script;
}

std::optional<std::string> ScriptOf(const CommandContext& context, const std::string& path) {
    if (!FileExists(path) || IsDirectory(path)) {
        context.out.Line("找不到文件：" + path);
        return std::nullopt;
    }
    if (IsPackagePath(path)) {
        return PackageScript(context, path);
    }
    return GbkOfFileText(ReadFileBytes(path));
}

} // namespace

ExitCode CheckRuleFile(const CommandContext& context) {
    const std::string& path = context.line.operands.front();
    if (IsWinapp2FileName(path)) {
        return CheckWinapp2File(context, path);
    }
    const std::optional<std::string> script = ScriptOf(context, context.line.operands.front());
    if (!script) {
        return ExitCode::kRefused;
    }
    int errors = 0;
    int warnings = 0;
    for (const RuleFinding& finding : CheckRuleScript(*script)) {
        context.out.Line(FindingText(finding));
        (LevelOf(finding.problem) == FindingLevel::Error ? errors : warnings) += 1;
    }
    if (errors + warnings == 0) {
        context.out.Line("未发现问题。");
    } else {
        context.out.Line("共发现" + std::to_string(errors) + "个错误，" + std::to_string(warnings) +
                         "个警告。");
    }
    // Warnings alone still give kDone and only an error gives kDoneWithProblems; a missing file or
    // an unreadable package was already refused.
    return errors > 0 ? ExitCode::kDoneWithProblems : ExitCode::kDone;
}

} // namespace zc
