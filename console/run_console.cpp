#include "console/run_console.h"

#include "cleaner/store/store_paths.h"
#include "cleaner/util/program_folder_lock.h"
#include "console/help_text.h"
#include "platform/file_system.h"

namespace zc {
namespace {

std::vector<CommandOption> OptionsOfCommand(const std::string& name) {
    const Command* command = FindCommand(name);
    return command == nullptr ? std::vector<CommandOption>() : command->options;
}

bool TakesOperands(const Command& command, size_t count) {
    return count >= static_cast<size_t>(command.minOperands) &&
           (command.maxOperands < 0 || count <= static_cast<size_t>(command.maxOperands));
}

ExitCode RunCommandLine(const CommandLine& line, ConsoleOutput& out, const std::string& programDirectory,
                        const std::string& winapp2Url) {
    if (line.command.empty() && line.error.empty()) {
        PrintOverview(out);
        return line.help ? ExitCode::kDone : ExitCode::kRefused;
    }
    const Command* command = FindCommand(line.command);
    if (command == nullptr && !line.command.empty()) {
        out.ErrorLine("未知的命令：" + line.command);
        out.ErrorLine(HelpHint());
        return ExitCode::kRefused;
    }
    if (!line.error.empty()) {
        out.ErrorLine(line.error);
        out.ErrorLine(HelpHint(command == nullptr ? nullptr : command->name));
        return ExitCode::kRefused;
    }
    if (line.help) {
        PrintCommandHelp(out, *command);
        return ExitCode::kDone;
    }
    if (!TakesOperands(*command, line.operands.size())) {
        out.ErrorLine("参数数目不对。用法：" + UsageOf(*command));
        out.ErrorLine(HelpHint(command->name));
        return ExitCode::kRefused;
    }

    if (programDirectory.empty()) {
        out.ErrorLine(kProgramFolderUnnamed);
        return ExitCode::kFolderUnnamed;
    }
    const CleanerCore core(programDirectory);
    // The window that wrote a machine-wide request holds the folder while its
    // elevated run of the request goes, and waits for it.
    const bool runsWindowsRequest = line.options.count("--request") != 0;
    if (command->changesFolder && !runsWindowsRequest && !ClaimProgramFolder(programDirectory)) {
        out.ErrorLine(kProgramFolderHeld);
        return ExitCode::kFolderHeld;
    }
    if (command->changesFolder && !IsDirectory(core.PathOf(paths::kBin))) {
        core.CreateLayout();
    }
    return command->run(CommandContext{core, out, line, winapp2Url});
}

} // namespace

ExitCode RunConsole(const std::vector<std::wstring>& arguments, const std::string& programDirectory,
                    const std::string& winapp2Url) {
    const CommandLine line = ParseCommandLine(arguments, OptionsOfCommand);
    ConsoleOutput out(line.utf8 ? RedirectedEncoding::kUtf8 : RedirectedEncoding::kGbk);
    const ExitCode code = RunCommandLine(line, out, programDirectory, winapp2Url);
    // A reader of the output (a script, a file on a full disk) got only part of it.
    if (!out.OutputWhole()) {
        out.ErrorLine("无法写入标准输出，输出不完整。");
        return code == ExitCode::kDone ? ExitCode::kDoneWithProblems : code;
    }
    return code;
}

} // namespace zc
