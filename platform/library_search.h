#pragma once
// Where the programs load Windows libraries from: the system folder only, never
// the program's own folder, where anyone who can write there could place a
// DLL of a system library's name.
#include <string>

namespace zc {

// Makes every later load of a library by name search the system folder only.
// Called first thing at start; on a Windows without the call (Windows 7
// before its update KB2533623) it changes nothing.
void SearchSystemFolderForLibraries();

// The full path of a library or program of that name in the system folder.
std::wstring SystemFolderPath(const std::wstring& name);

} // namespace zc
