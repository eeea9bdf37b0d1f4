/*
 * Collects the places where a user keeps their own files, as UTF-16 paths. It reads the known
 * folders through KnownFolderPath, OneDrive folders from environment variables, and chat stores
 * under Documents or under a folder taken from the registry. Empty paths are skipped, the order
 * follows the lists, and duplicates stay.
 */
#include "platform/personal_folders.h"

#include "platform/known_folder.h"
#include "platform/wide_text.h"

#include <windows.h>

#include <knownfolders.h>

namespace zc {
namespace {

// A variable that is missing, empty or too long for MAX_PATH gives "". The call then returns 0, or
// a needed size of MAX_PATH or more.
std::wstring EnvironmentFolder(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : L"";
}

// A text value of HKEY_CURRENT_USER, references to the environment expanded; "" when none.
std::wstring UserRegistryText(const wchar_t* key, const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    // RegGetValueW takes the size in bytes, not characters. A value too large for the buffer
    // fails, and that gives "".
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS) {
        return L"";
    }
    return value;
}

void AddIfSet(std::vector<std::u16string>& paths, const std::wstring& path) {
    if (!path.empty()) {
        paths.push_back(Utf16Of(path));
    }
}

} // namespace

std::vector<std::u16string> PersonalFolderPaths() {
    std::vector<std::u16string> paths;
    for (const KNOWNFOLDERID* id :
         {&FOLDERID_Desktop, &FOLDERID_Documents, &FOLDERID_Downloads, &FOLDERID_Music, &FOLDERID_Pictures,
          &FOLDERID_Videos, &FOLDERID_SavedGames, &FOLDERID_Favorites, &FOLDERID_Contacts,
          &FOLDERID_SkyDrive}) {
        AddIfSet(paths, KnownFolderPath(*id));
    }
    for (const wchar_t* name : {L"OneDrive", L"OneDriveConsumer", L"OneDriveCommercial"}) {
        AddIfSet(paths, EnvironmentFolder(name));
    }
    return paths;
}

std::vector<std::u16string> ChatStorePaths() {
    std::vector<std::u16string> paths;
    const std::wstring documents = KnownFolderPath(FOLDERID_Documents);
    // Without a Documents path the four stores are left out. With one, they are added whether or
    // not they exist.
    if (!documents.empty()) {
        for (const wchar_t* store :
             {L"\\Tencent Files", L"\\WeChat Files", L"\\xwechat_files", L"\\WXWork"}) {
            paths.push_back(Utf16Of(documents + store));
        }
    }
    // WeChat keeps "MyDocument:" for Documents, else the folder its files folders are made in.
    const std::wstring chosen = UserRegistryText(L"Software\\Tencent\\WeChat", L"FileSavePath");
    if (!chosen.empty() && chosen != L"MyDocument:") {
        // A chosen "D:\Data" becomes "D:\Data\" before the store names are joined to it, while
        // "D:\Data\" stays as it is.
        const std::wstring folder = chosen.back() == L'\\' ? chosen : chosen + L"\\";
        paths.push_back(Utf16Of(folder + L"WeChat Files"));
        paths.push_back(Utf16Of(folder + L"xwechat_files"));
    }
    return paths;
}

} // namespace zc
