#pragma once
// One program at a time works on a program folder: the window and the console
// program claim the same lock, since two of them would race on every file.
#include <string>

namespace zc {

// True when no other program holds the folder; the named mutex that says so
// is then held until the process ends. The folder's letter case does not matter.
bool ClaimProgramFolder(const std::string& programDirectory);

} // namespace zc
