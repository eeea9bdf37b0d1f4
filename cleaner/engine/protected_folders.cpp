/*
 * Gathers, as GBK text, the folders that rule scripts must not remove or sweep whole. These are
 * the known folders queried by id and the same places again as environment variables give them.
 * Added to them are the current profile's AppData, every directory listed in the Users folder, and
 * the program folder with its Bin and Rules. An environment variable that is unset or too long
 * enters as an empty string, and duplicates are not removed.
 */
#include "cleaner/engine/protected_folders.h"

#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/known_folder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace zc {
namespace {

std::string KnownFolder(const KNOWNFOLDERID& id) {
    return GbkFolderPath(KnownFolderPath(id));
}

std::string EnvironmentFolder(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    // A length of MAX_PATH or more means the buffer was too small, so the variable counts as unset
    // rather than being read truncated.
    return length > 0 && length < MAX_PATH ? GbkFolderPath(value) : "";
}

// Every folder in the Users folder, by names as the system gives them.
std::vector<std::string> ProfileFolders() {
    std::vector<std::string> folders;
    const std::wstring users = KnownFolderPath(FOLDERID_UserProfiles);
    WIN32_FIND_DATAW found;
    // An unknown Users folder skips the search, just as a failed search does, and yields an empty
    // list.
    const HANDLE search = users.empty() ? INVALID_HANDLE_VALUE
                                        : FindFirstFileExW((users + L"\\*").c_str(), FindExInfoBasic, &found,
                                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return folders;
    }
    do {
        const std::wstring name = found.cFileName;
        // Only directories are taken, never the dot entries, each by its full path below the Users
        // folder.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..") {
            folders.push_back(GbkFolderPath(users + L"\\" + name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return folders;
}

} // namespace

std::vector<std::string> SystemProtectedFolders(const std::string& programDirectory) {
    std::vector<std::string> folders;
    for (const KNOWNFOLDERID* id :
         {&FOLDERID_Windows, &FOLDERID_System, &FOLDERID_SystemX86, &FOLDERID_ProgramFiles,
          &FOLDERID_ProgramFilesX86, &FOLDERID_ProgramData, &FOLDERID_UserProfiles, &FOLDERID_Profile,
          &FOLDERID_Desktop, &FOLDERID_Documents, &FOLDERID_Downloads, &FOLDERID_Pictures, &FOLDERID_Music,
          &FOLDERID_Videos, &FOLDERID_RoamingAppData, &FOLDERID_LocalAppData, &FOLDERID_Public}) {
        folders.push_back(KnownFolder(*id));
    }
    for (const wchar_t* name : {L"SystemRoot", L"ProgramFiles", L"ProgramW6432", L"ProgramData",
                                L"USERPROFILE", L"APPDATA", L"LOCALAPPDATA"}) {
        folders.push_back(EnvironmentFolder(name));
    }
    const std::string profile = KnownFolder(FOLDERID_Profile);
    // AppData itself is not queried by id, so it is built from the profile path. It is left out
    // when the profile is unknown.
    if (!profile.empty()) {
        folders.push_back(profile + "\\AppData");
    }
    for (const std::string& profile : ProfileFolders()) {
        folders.push_back(profile);
    }
    // The program folder's own children are appended to the path as given: Bin from the store's
    // paths, Rules spelled here.
    folders.push_back(programDirectory);
    folders.push_back(programDirectory + paths::kBin);
    folders.push_back(programDirectory + "\\Rules");
    return folders;
}

} // namespace zc
