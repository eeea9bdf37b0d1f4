#pragma once
// One running copy of the cleaner per program folder: a second copy started
// on the same folder would race the first on every file.
#include <string>

namespace zc {

// True when no other program holds the program folder (see ClaimProgramFolder).
// False when one does, or when the folder's lock cannot be made: a main window
// of the class that a copy running on the folder shows is then brought to the
// front, and without one a message says that the folder is in use.
bool ClaimFolderOrShowRunningCopy(const std::string& programDirectory, const wchar_t* windowClass);

} // namespace zc
