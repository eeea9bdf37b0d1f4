/*
 * Builds the list of profile folders from the ProfileList registry key, opened in its 64-bit view:
 * the ProfilesDirectory value, then each subkey's ProfileImagePath. It finishes with the current
 * user's known profile folder. Each entry has its trailing separators trimmed, and empty values
 * are dropped. Duplicates are kept, since the last entry usually repeats one of the registry's.
 */
#include "platform/user_profiles.h"

#include "platform/known_folder.h"

#include <windows.h>
#include <shlobj.h>

namespace zc {
namespace {

constexpr wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// A text value, its environment references expanded; "" when there is none.
std::wstring ReadExpandedText(HKEY key, const wchar_t* subkey, const wchar_t* name) {
    DWORD size = 0;
    const DWORD types = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ;
    // The first call passes no buffer and only asks for the size, counted in bytes with the
    // terminator included. If it fails, or the size is zero, the value counts as absent.
    if (RegGetValueW(key, subkey, name, types, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) {
        return L"";
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, subkey, name, types, nullptr, text.data(), &size) != ERROR_SUCCESS) {
        return L"";
    }
    // The size from the first call can exceed the text that is written, so the string is cut at
    // its first null.
    text.resize(text.find(L'\0'));
    return text;
}

void AddFolder(std::wstring folder, std::vector<std::u16string>& folders) {
    // At least three characters are kept, so a drive root such as "C:\" keeps its separator, while
    // "C:\Users\" becomes "C:\Users".
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) {
        folder.pop_back();
    }
    if (!folder.empty()) {
        folders.emplace_back(folder.begin(), folder.end());
    }
}

} // namespace

std::vector<std::u16string> UserProfileFolders() {
    std::vector<std::u16string> folders;
    HKEY list = nullptr;
    // KEY_WOW64_64KEY reads the 64-bit view even when this is a 32-bit process.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfileList, 0, KEY_READ | KEY_WOW64_64KEY, &list) ==
        ERROR_SUCCESS) {
        AddFolder(ReadExpandedText(list, nullptr, L"ProfilesDirectory"), folders);
        wchar_t name[256];
        for (DWORD index = 0;; ++index) {
            // The length is both input and output, so it is reset to the buffer's capacity before
            // each call.
            DWORD length = static_cast<DWORD>(std::size(name));
            if (RegEnumKeyExW(list, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS) {
                // ERROR_NO_MORE_ITEMS, like any other error, ends the walk.
                break;
            }
            AddFolder(ReadExpandedText(list, name, L"ProfileImagePath"), folders);
        }
        RegCloseKey(list);
    }
    // This entry is added even when the registry key could not be opened.
    AddFolder(KnownFolderPath(FOLDERID_Profile), folders);
    return folders;
}

} // namespace zc
