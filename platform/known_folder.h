#pragma once
// The system's own path of a known folder (Windows, the user's profile, ...).
#include <windows.h>

#include <shtypes.h>
#include <knownfolders.h>

#include <string>

namespace zc {

// "" when the system knows no such folder; the folder need not exist.
std::wstring KnownFolderPath(REFKNOWNFOLDERID id);

} // namespace zc
