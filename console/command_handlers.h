#pragma once
// The handlers of the commands in the table.
#include "cleaner/util/user_interface.h"
#include "console/commands.h"

#include <string>

namespace zc {

ExitCode ShowHelp(const CommandContext& context);
ExitCode ShowVersion(const CommandContext& context);
ExitCode ListRules(const CommandContext& context);
ExitCode ImportRulePackage(const CommandContext& context);
ExitCode UpdateWinapp2Library(const CommandContext& context);
// "[INFO]" line: how many entries of the installed Winapp2 library apply on this machine.
void PrintApplyingEntries(const CommandContext& context, UserInterface& ui);
ExitCode EnableRules(const CommandContext& context);
ExitCode DisableRules(const CommandContext& context);
ExitCode DeleteRules(const CommandContext& context);
ExitCode CheckRuleFile(const CommandContext& context);
ExitCode CheckWinapp2File(const CommandContext& context, const std::string& path);
ExitCode AnalyseRules(const CommandContext& context);
ExitCode RunRules(const CommandContext& context);
ExitCode RestoreFromQuarantine(const CommandContext& context);
ExitCode PurgeQuarantineCommand(const CommandContext& context);
ExitCode KeepListCommand(const CommandContext& context);
ExitCode CookiesCommand(const CommandContext& context);

} // namespace zc
