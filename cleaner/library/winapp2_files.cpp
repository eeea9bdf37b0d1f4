/*
 * Keeps the imported Winapp2 library and the names of its switched-on entries in the program
 * folder, with every path built by CleanerCore::PathOf. The entry list is read and written through
 * the name-list file helpers. Installing writes the library bytes first and only then trims the
 * stored switches to the names given, so entries that left the library lose their switch. Removing
 * deletes the switches, then the library, then the folder if it is empty.
 */
#include "cleaner/library/winapp2_files.h"

#include "cleaner/store/name_list_file.h"
#include "platform/file_system.h"

namespace zc {

std::optional<std::string> ReadStoredWinapp2(const CleanerCore& core) {
    std::string bytes;
    if (ReadWholeFile(core.PathOf(kWinapp2File), bytes) != ReadOutcome::kRead) {
        return std::nullopt;
    }
    return bytes;
}

std::set<std::u16string> ReadWinapp2Switches(const CleanerCore& core) {
    return ReadNameListFile(core.PathOf(kWinapp2Switches));
}

bool WriteWinapp2Switches(const CleanerCore& core, const std::set<std::u16string>& switchedOn) {
    // The Winapp2 folder is made before the write so the switch file has somewhere to go.
    CreateOneDirectory(core.PathOf(kWinapp2Folder));
    return WriteNameListFile(core.PathOf(kWinapp2Switches), switchedOn);
}

bool SwitchWinapp2Entries(const CleanerCore& core, const std::vector<std::u16string>& names, bool on) {
    CreateOneDirectory(core.PathOf(kWinapp2Folder));
    return SwitchNamesInFile(core.PathOf(kWinapp2Switches), names, on);
}

bool InstallWinapp2(const CleanerCore& core, const std::string& bytes,
                    const std::set<std::u16string>& names) {
    // The Rules folder is made before the Winapp2 folder inside it.
    CreateOneDirectory(core.PathOf("\\Rules"));
    CreateOneDirectory(core.PathOf(kWinapp2Folder));
    // A failed write returns before the switches are read or touched.
    if (!WriteFileBytes(core.PathOf(kWinapp2File), bytes)) {
        return false;
    }
    std::set<std::u16string> kept;
    for (const std::u16string& name : ReadWinapp2Switches(core)) {
        if (names.count(name) != 0) {
            kept.insert(name);
        }
    }
    // The result of this write is not checked: the install counts as done once the library file is
    // written.
    WriteWinapp2Switches(core, kept);
    return true;
}

bool IsWinapp2Installed(const CleanerCore& core) {
    return FileExists(core.PathOf(kWinapp2File));
}

bool RemoveWinapp2(const CleanerCore& core) {
    DeleteOneFile(core.PathOf(kWinapp2Switches));
    DeleteOneFile(core.PathOf(kWinapp2File));
    RemoveEmptyDirectory(core.PathOf(kWinapp2Folder));
    // Success depends only on the library file being gone; a switch file or folder left behind
    // does not make this false.
    return !IsWinapp2Installed(core);
}

} // namespace zc
