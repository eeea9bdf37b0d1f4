#pragma once
// Deleting a directory with everything in it, as RMR lines and rule removal do.
#include "common/file_disposal.h"

#include <string>

namespace zc {

// Leading blanks skipped, refuses paths that are not fully qualified and
// drive and share roots in any spelling ("C:\", "C:/.", "\\?\C:\",
// "\\server\share"). Entries whose names begin with "." stay, so their
// directory stays too. A directory link is removed as a link; what it leads
// to is never touched; a link to a file stays.
// True when the directory itself was removed. The walk lists through files
// and removes through disposal, and ends early once the disposal is stopped.
bool DeleteDirectoryTree(FileOperations& files, FileDisposal& disposal, const std::string& path);
bool DeleteDirectoryTree(FileOperations& files, const std::string& path);

} // namespace zc
