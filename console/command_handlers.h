#pragma once
// The handlers of the commands in the table.
#include "console/commands.h"

namespace zc {

ExitCode ShowHelp(const CommandContext& context);
ExitCode ShowVersion(const CommandContext& context);
ExitCode ListRules(const CommandContext& context);
ExitCode ImportRulePackage(const CommandContext& context);
ExitCode EnableRules(const CommandContext& context);
ExitCode DisableRules(const CommandContext& context);
ExitCode DeleteRules(const CommandContext& context);
ExitCode CheckRuleFile(const CommandContext& context);
ExitCode AnalyseRules(const CommandContext& context);
ExitCode RunRules(const CommandContext& context);
ExitCode RestoreFromQuarantine(const CommandContext& context);
ExitCode PurgeQuarantineCommand(const CommandContext& context);

} // namespace zc
