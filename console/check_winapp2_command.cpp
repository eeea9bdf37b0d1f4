// check of a Winapp2 file: every entry checked as the Winapp2 project's own
// checker does, and what only this cleaner knows added.
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/winapp2/guard_check.h"
#include "common/winapp2/check.h"
#include "common/winapp2/personal_reach.h"
#include "console/command_handlers.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/personal_folders.h"
#include "platform/winapp2_machine.h"

namespace zc {

// Reads a Winapp2 library file, runs the Winapp2 checks and the cleaner's guard checks against
// this machine and the script host's protected identities, and prints every finding in GBK. It
// then prints, as notes, where entries reach personal folders and chat stores on this machine.
// Those notes count neither toward the findings total nor toward the exit code.
ExitCode CheckWinapp2File(const CommandContext& context, const std::string& path) {
    std::string bytes;
    // The size is checked before any reading, so an oversized file is reported as a problem
    // without being loaded, while an unreadable file is refused.
    if (FileSizeOf(path) > winapp2::kLargestFile) {
        context.out.Line("文件超过 16 MiB，不是 Winapp2 规则库：" + path);
        return ExitCode::kDoneWithProblems;
    }
    if (ReadWholeFile(path, bytes) != ReadOutcome::kRead) {
        context.out.Line("找不到文件：" + path);
        return ExitCode::kRefused;
    }
    const winapp2::Library library = winapp2::ReadWinapp2(bytes);
    Winapp2Machine machine;
    std::vector<winapp2::Finding> findings = winapp2::CheckWinapp2(library, machine);
    CleanerScriptHost host(context.core);
    for (winapp2::Finding& finding :
         winapp2::GuardFindings(library, machine, host.Tree(), &host.ProtectedIdentities())) {
        findings.push_back(std::move(finding));
    }
    for (const winapp2::Finding& finding : findings) {
        context.out.Line(ToGbk(winapp2::FindingText(finding)));
    }
    // Not faults: where the entries reach a person's folders on this machine.
    std::vector<std::u16string> places = PersonalFolderPaths();
    for (std::u16string& store : ChatStorePaths()) {
        places.push_back(std::move(store));
    }
    for (const winapp2::Finding& reach : winapp2::PersonalReachFindings(library, machine, places)) {
        context.out.Line(ToGbk(winapp2::FindingText(reach)));
    }
    // The total counts only checker and guard findings.
    if (findings.empty()) {
        context.out.Line("未发现问题。共 " + std::to_string(library.entries.size()) + " 条规则。");
        return ExitCode::kDone;
    }
    context.out.Line("共 " + std::to_string(library.entries.size()) + " 条规则，发现 " +
                     std::to_string(findings.size()) + " 处问题。");
    return ExitCode::kDoneWithProblems;
}

} // namespace zc
