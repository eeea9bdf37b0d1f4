#pragma once
// The folders of this machine that rule scripts may clean inside but never
// remove or sweep whole.
#include <string>
#include <vector>

namespace zc {

// The Windows folder with System32 and SysWOW64, Program Files (both),
// ProgramData, the Users folder and every profile folder in it, the current
// user's Desktop, Documents, Downloads, Pictures, Music, Videos, AppData,
// AppData\Local and AppData\Roaming, and the program folder with its Bin and
// Rules, all as the system reports them.
std::vector<std::string> SystemProtectedFolders(const std::string& programDirectory);

} // namespace zc
