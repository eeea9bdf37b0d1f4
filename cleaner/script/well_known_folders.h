#pragma once
// The system, program and user folders that every Windows has under the same
// names, known without asking the machine.
#include <string>

namespace zc {

// True for a drive path (as ReadWindowsPath gives it) that names, on any
// drive and in any letter case, the Windows folder, its System32 or SysWOW64,
// Program Files (also its usual short names), Program Files (x86),
// ProgramData, Users, a profile folder in Users, or a profile's Desktop,
// Documents, Downloads, Pictures, Music, Videos, AppData, AppData\Local or
// AppData\Roaming.
bool IsWellKnownProtectedFolder(const std::string& drivePath);

} // namespace zc
