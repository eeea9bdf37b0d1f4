#pragma once
// The help texts of "zc help" and "zc COMMAND --help".
#include "console/commands.h"

namespace zc {

void PrintOverview(ConsoleOutput& out);
void PrintCommandHelp(ConsoleOutput& out, const Command& command);
// The line that points from a usage fault to the help.
std::string HelpHint(const char* commandName = nullptr);

} // namespace zc
