#pragma once
// The console program from its arguments to its exit code.
#include "console/commands.h"

#include <string>
#include <vector>

namespace zc {

// Runs the command the arguments name on the program folder.
ExitCode RunConsole(const std::vector<std::wstring>& arguments, const std::string& programDirectory);

} // namespace zc
