#pragma once
// One program at a time works on a program folder: the window and the console
// program claim the same lock, since two of them would race on every file.
#include <string>

namespace zc {

// What the window and the console program say when another program holds the folder.
inline constexpr const char* kProgramFolderHeld =
    "Zephon Cleaner 或另一个 zc 正在使用此程序文件夹，请在它结束后再试。";

// The name of the folder's lock, made of its volume's serial number and its
// file ID, so that every spelling of the folder (letter case, 8.3 name, subst
// drive, a path through a link) gets the same one; "" when the folder cannot
// be opened. The name is in the namespace every session shares, so a
// scheduled run in the services' session or a copy started in another
// user's session (fast user switching, remote desktop) sees it too.
std::wstring ProgramFolderLockName(const std::string& programDirectory);

// True when this process now holds the folder: the named mutex that says so
// is held until the process ends. False when another program holds it, and
// whenever the lock cannot be made at all.
bool ClaimProgramFolder(const std::string& programDirectory);

} // namespace zc
