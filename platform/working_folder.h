#pragma once
// Removing the program's own working folders with everything in them.
#include <string>

namespace zc {

// Removes a folder that belongs to the program (an unpacked package, a rule
// folder, an export's working folder) with dot-named and read-only entries
// too, through the deletion walk: a link, the folder itself or inside it, is
// removed as a link and never entered. A drive or share root is never removed.
void RemoveWorkingFolder(const std::string& path);

} // namespace zc
