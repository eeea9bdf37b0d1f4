/*
 * Derives a lock name from the folder's identity on disk and claims it as a named mutex that stays
 * open for the life of the process. The folder is opened only long enough to read its volume
 * serial number and file index, then closed before the mutex is made.
 */
#include "cleaner/util/program_folder_lock.h"

#include "platform/gbk.h"

#include <windows.h>

#include <cstdio>

namespace zc {

std::wstring ProgramFolderLockName(const std::string& programDirectory) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory. The full share mode
    // leaves other users of the folder undisturbed.
    HANDLE folder = CreateFileW(ToWide(programDirectory).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return L"";
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(folder, &information) != 0;
    CloseHandle(folder);
    if (!known) {
        return L"";
    }
    wchar_t name[64];
    // The prefix is 21 characters and the three fields add 25 more, so 46 characters plus the
    // terminator fit in the buffer.
    std::swprintf(name, 64, L"Global\\ZephonCleaner-%08lX-%08lX%08lX",
                  static_cast<unsigned long>(information.dwVolumeSerialNumber),
                  static_cast<unsigned long>(information.nFileIndexHigh),
                  static_cast<unsigned long>(information.nFileIndexLow));
    return name;
}

bool ClaimProgramFolder(const std::string& programDirectory) {
    const std::wstring name = ProgramFolderLockName(programDirectory);
    if (name.empty()) {
        return false;
    }
    // Held, never closed: the mutex goes with the process.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) {
        return false; // a name taken by an object of another kind, or no right to it
    }
    // CreateMutexW still returns a handle when the mutex already exists. Closing that handle gives
    // up only this process's reference; the holder keeps its lock.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

} // namespace zc
