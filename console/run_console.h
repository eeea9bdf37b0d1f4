#pragma once
// The console program from its arguments to its exit code.
#include "console/commands.h"

#include <string>
#include <vector>

namespace zc {

// Runs the command the arguments name on the program folder; update-winapp2
// downloads from winapp2Url.
ExitCode RunConsole(const std::vector<std::wstring>& arguments, const std::string& programDirectory,
                    const std::string& winapp2Url);

} // namespace zc
