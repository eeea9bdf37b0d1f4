/*
 * Limits later library loads to the system folder where the system offers that, and builds full
 * paths to names in the system folder.
 */
#include "platform/library_search.h"

#include <windows.h>

namespace zc {

void SearchSystemFolderForLibraries() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const auto set = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (set != nullptr) {
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
}

std::wstring SystemFolderPath(const std::wstring& name) {
    std::wstring folder(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    // A failure (0), or a folder too long for MAX_PATH characters, empties the folder and leaves
    // just "\" and the name.
    folder.resize(length < folder.size() ? length : 0);
    return folder + L"\\" + name;
}

} // namespace zc
