#pragma once
// Where the Winapp2 library lives in the program folder: the file kept whole
// as it was imported, and the names of its switched-on entries (UTF-8, one per
// line), both in Rules\Winapp2. Packages may not use "Winapp2" as their type.
// The downloads carry a copy of the library beside the programs, in the
// program folder itself, for users who cannot download it.
#include "cleaner/store/cleaner_core.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zc {

inline constexpr const char* kWinapp2Folder = "\\Rules\\Winapp2";
inline constexpr const char* kWinapp2File = "\\Rules\\Winapp2\\Winapp2.ini";
inline constexpr const char* kWinapp2Switches = "\\Rules\\Winapp2\\Enabled.txt";
inline constexpr const char* kBundledWinapp2File = "\\Winapp2.ini";

// The stored file's bytes; nothing when no library is installed or it cannot be read.
std::optional<std::string> ReadStoredWinapp2(const CleanerCore& core);

// The names of the switched-on entries.
std::set<std::u16string> ReadWinapp2Switches(const CleanerCore& core);
// One write of the whole list; false when it could not be written.
bool WriteWinapp2Switches(const CleanerCore& core, const std::set<std::u16string>& switchedOn);

// Switches the named entries on or off with one write; false when it could not be written.
bool SwitchWinapp2Entries(const CleanerCore& core, const std::vector<std::u16string>& names, bool on);

// Puts the bytes in the place of the stored file in one step and keeps the
// switches of the entries still named; false, with nothing changed, when the
// file could not be written.
bool InstallWinapp2(const CleanerCore& core, const std::string& bytes, const std::set<std::u16string>& names);

bool IsWinapp2Installed(const CleanerCore& core);
// Removes the file and its switches; false when something stayed.
bool RemoveWinapp2(const CleanerCore& core);

} // namespace zc
