#pragma once
// The console program's commands: each is one row of a table (its name, help
// text and handler), and a handler only turns its arguments into calls of the
// same store, package and script functions the window calls.
#include "cleaner/store/cleaner_core.h"
#include "console/command_line.h"
#include "console/console_output.h"

#include <optional>
#include <string>
#include <vector>

namespace zc {

enum class ExitCode : int {
    kDone = 0,
    kDoneWithProblems = 1, // script errors, or a name that was refused
    kRefused = 2,          // bad usage, or a refused package
    kFolderHeld = 3,       // another program works on this program folder
    kFolderUnnamed = 4,    // the program folder's path cannot be written in GBK
};

// zc enable: the user has read the warnings of the Winapp2 entries named.
inline constexpr const char* kAcceptWarningOption = "--accept-warning";
inline constexpr const char* kBundledOption = "--bundled";

struct CommandContext {
    const CleanerCore& core;
    ConsoleOutput& out;
    const CommandLine& line;
    const std::string& winapp2Url; // where update-winapp2 downloads the library from

    bool HasOption(const char* name) const { return line.options.count(name) != 0; }
    std::optional<std::string> Option(const char* name) const;
};

struct Command {
    const char* name;
    const char* operands;    // as the usage line shows them: "文件.zcp"
    const char* summary;     // one line of the overview
    const char* description; // the rest of the command's own help
    std::vector<CommandOption> options;
    int minOperands;
    int maxOperands; // -1: any number
    // Commands that change the program folder hold it for their whole run,
    // and create its layout when "Bin" is missing, as the window's start does.
    bool changesFolder;
    ExitCode (*run)(const CommandContext& context);
};

// Every command, in the order the overview lists them.
const std::vector<Command>& Commands();

const Command* FindCommand(const std::string& name);

// "zc import 文件.zcp [--password 密码]"
std::string UsageOf(const Command& command);

} // namespace zc
