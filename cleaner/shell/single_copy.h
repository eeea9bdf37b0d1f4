#pragma once
// One running copy of the cleaner per program folder: a second copy started
// on the same folder would race the first on every file.
#include <string>

namespace zc {

// True when no other copy of the program runs on the program folder; the named
// mutex that says so is held until the process ends. False when one runs: its
// main window (of the window class) is then brought to the front.
bool ClaimProgramFolder(const std::string& programDirectory, const wchar_t* windowClass);

} // namespace zc
