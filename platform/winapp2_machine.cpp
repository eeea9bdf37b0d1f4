/*
 * Answers the folder and detection queries against this machine. Folder variables are resolved
 * from known folders and the environment, and each answer is cached in folders_. Path and List
 * call the Win32 file functions with System32 redirection turned off for the duration of the call.
 * Any folder that a lookup reports missing is stored, case-folded, in missingFolders_, so later
 * queries below it return at once without a system call. Registry keys are checked by opening
 * them, and the version comes from ntdll.
 */
#include "platform/winapp2_machine.h"

#include "common/winapp2/text16.h"
#include "platform/known_folder.h"
#include "platform/registry_root.h"
#include "platform/wide_text.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>

namespace zc {
namespace {

using winapp2::Folder;
using winapp2::Presence;

std::u16string KnownFolder(const KNOWNFOLDERID& id) {
    return Utf16Of(KnownFolderPath(id));
}

// With no buffer, the call returns the size needed in characters, terminator included, so 0 means
// the variable is not set.
std::optional<std::u16string> EnvironmentValue(const std::wstring& name) {
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    // The second call returns the length without the terminator, so the resize drops the trailing
    // null.
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
    return Utf16Of(value);
}

// The 64-bit folder comes from the environment that 64-bit Windows gives
// every process (a 32-bit program cannot ask for it as a known folder), the
// 32-bit one from the known folders; on 32-bit Windows they are one.
std::vector<std::u16string> BothWidths(const wchar_t* variable64, const KNOWNFOLDERID& id32) {
    std::vector<std::u16string> folders;
    if (const std::optional<std::u16string> folder64 = EnvironmentValue(variable64);
        folder64 && !folder64->empty()) {
        folders.push_back(*folder64);
    }
    const std::u16string folder32 = KnownFolder(id32);
    // The paths are compared exactly as text. On 64-bit Windows this gives two entries, the 64-bit
    // folder first, and a path equal to the one already found is added only once.
    if (!folder32.empty() && std::find(folders.begin(), folders.end(), folder32) == folders.end()) {
        folders.push_back(folder32);
    }
    return folders;
}

// A function of a system library, looked up when it is needed; null where
// this Windows lacks it.
template <class Function> Function Bound(const wchar_t* library, const char* name) {
    // GetModuleHandleW does not load anything, so the library must already be loaded in the
    // process. The cast goes through void* to turn the FARPROC into the requested function type.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(library), name)));
}

std::vector<std::u16string> OneFolder(std::u16string folder) {
    // An empty path yields an empty list, so a folder the system does not report contributes
    // nothing.
    return folder.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{std::move(folder)};
}

// Turns off the redirection of System32 for a 32-bit program on 64-bit
// Windows while it lives, on this thread only. Bound at run time: the
// functions are missing where there is no redirection.
class RealSystemFolder {
  public:
    RealSystemFolder() {
        disable_ = Bound<Disable>(L"kernel32.dll", "Wow64DisableWow64FsRedirection");
        revert_ = Bound<Revert>(L"kernel32.dll", "Wow64RevertWow64FsRedirection");
        // Disable is called only when both functions were found, so the destructor always has the
        // matching revert. state_ holds the value that revert needs to restore.
        disabled_ = disable_ != nullptr && revert_ != nullptr && disable_(&state_);
    }
    ~RealSystemFolder() {
        if (disabled_) {
            revert_(state_);
        }
    }
    RealSystemFolder(const RealSystemFolder&) = delete;
    RealSystemFolder& operator=(const RealSystemFolder&) = delete;

  private:
    using Disable = BOOL(WINAPI*)(PVOID*);
    using Revert = BOOL(WINAPI*)(PVOID);
    Disable disable_ = nullptr;
    Revert revert_ = nullptr;
    PVOID state_ = nullptr;
    bool disabled_ = false;
};

std::vector<std::u16string> SystemFolders(Folder folder) {
    switch (folder) {
    case Folder::AppData:
        return OneFolder(KnownFolder(FOLDERID_RoamingAppData));
    case Folder::LocalAppData:
        return OneFolder(KnownFolder(FOLDERID_LocalAppData));
    case Folder::LocalLowAppData:
        return OneFolder(KnownFolder(FOLDERID_LocalAppDataLow));
    case Folder::ProgramData:
        return OneFolder(KnownFolder(FOLDERID_ProgramData));
    case Folder::ProgramFiles:
        return BothWidths(L"ProgramW6432", FOLDERID_ProgramFilesX86);
    case Folder::CommonProgramFiles:
        return BothWidths(L"CommonProgramW6432", FOLDERID_ProgramFilesCommonX86);
    case Folder::UserProfile:
        return OneFolder(KnownFolder(FOLDERID_Profile));
    case Folder::Public:
        return OneFolder(KnownFolder(FOLDERID_Public));
    case Folder::SystemDrive:
        // Keeps only the drive of the Windows folder: "C:\Windows" gives "C:", with no separator.
        return OneFolder(KnownFolder(FOLDERID_Windows).substr(0, 2));
    case Folder::WinDir:
        return OneFolder(KnownFolder(FOLDERID_Windows));
    case Folder::Documents:
        return OneFolder(KnownFolder(FOLDERID_Documents));
    case Folder::Music:
        return OneFolder(KnownFolder(FOLDERID_Music));
    case Folder::Pictures:
        return OneFolder(KnownFolder(FOLDERID_Pictures));
    case Folder::Video:
        return OneFolder(KnownFolder(FOLDERID_Videos));
    }
    // A value outside the listed cases yields no folders.
    return {};
}

} // namespace

std::vector<std::u16string> Winapp2Machine::FoldersOf(Folder folder) {
    const auto known = folders_.find(folder);
    if (known != folders_.end()) {
        return known->second;
    }
    // The answer is stored even when it is empty, so an empty answer is also asked of the system
    // only once. The caller gets a copy.
    return folders_[folder] = SystemFolders(folder);
}

std::optional<std::u16string> Winapp2Machine::Environment(std::u16string_view name) {
    return EnvironmentValue(WideOf(name));
}

Presence Winapp2Machine::RegistryKey(const winapp2::RegistryPath& key) {
    HKEY opened = nullptr;
    const LSTATUS status = RegOpenKeyExW(RegistryRootKey(key.root), WideOf(key.keyPath).c_str(), 0,
                                         KEY_QUERY_VALUE | RegistryView(key.root), &opened);
    if (status == ERROR_SUCCESS) {
        RegCloseKey(opened);
        return Presence::Folder;
    }
    // An open key counts as present (Presence::Folder). A denied open is reported as Denied, and
    // every other error as Missing.
    return status == ERROR_ACCESS_DENIED ? Presence::Denied : Presence::Missing;
}

// Checks each prefix of the path that ends before a backslash: "c:\a\b\x.ini" tests "c:", "c:\a"
// and "c:\a\b". The whole path is never tested by itself.
bool Winapp2Machine::IsBelowMissingFolder(const std::u16string& foldedPath) const {
    for (std::size_t end = foldedPath.find(u'\\'); end != std::u16string::npos;
         end = foldedPath.find(u'\\', end + 1)) {
        if (missingFolders_.count(foldedPath.substr(0, end)) != 0) {
            return true;
        }
    }
    return false;
}

Presence Winapp2Machine::Path(const std::u16string& path) {
    const std::u16string folded = winapp2::FoldCase(path);
    if (IsBelowMissingFolder(folded)) {
        return Presence::Missing;
    }
    // Redirection stays off until the function returns, which covers the attribute query.
    const RealSystemFolder realSystemFolder;
    const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // The path's folder itself is not there.
        if (error == ERROR_PATH_NOT_FOUND && folded.find(u'\\') != std::u16string::npos) {
            // The path's parent folder is recorded. For "c:\v\app\x.ini" with "c:\v" absent,
            // "c:\v\app" is recorded, so "c:\v\app\y.ini" is later answered without a system call.
            // ERROR_FILE_NOT_FOUND records nothing.
            missingFolders_.insert(folded.substr(0, folded.rfind(u'\\')));
        }
        return error == ERROR_ACCESS_DENIED ? Presence::Denied : Presence::Missing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Presence::Folder : Presence::File;
}

winapp2::FolderListing Winapp2Machine::List(const std::u16string& folder) {
    winapp2::FolderListing listing;
    // The appended backslash makes the folder itself one of the prefixes that get tested.
    if (IsBelowMissingFolder(winapp2::FoldCase(folder) + u"\\")) {
        return listing;
    }
    const RealSystemFolder realSystemFolder;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((WideOf(folder) + L"\\*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // Only ERROR_ACCESS_DENIED marks the listing as denied; any other failure gives an empty
        // listing that is not denied.
        listing.denied = GetLastError() == ERROR_ACCESS_DENIED;
        return listing;
    }
    do {
        const std::wstring_view name = found.cFileName;
        // The entries for the folder itself and its parent are skipped.
        if (name != L"." && name != L"..") {
            listing.names.push_back({Utf16Of(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                     (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
        }
    } while (FindNextFileW(search, &found));
    // The loop ends when FindNextFileW fails, which includes running out of entries; the handle is
    // closed in every case.
    FindClose(search);
    return listing;
}

winapp2::WindowsVersion Winapp2Machine::Version() {
    // The version functions of kernel32 answer as the program's manifest
    // allows; ntdll tells the truth.
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto rtlGetVersion = Bound<GetVersion>(L"ntdll.dll", "RtlGetVersion");
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    // RtlGetVersion returns an NTSTATUS, where 0 means success. On failure, or when the function
    // is missing, a default-constructed version is returned.
    if (rtlGetVersion == nullptr || rtlGetVersion(&info) != 0) {
        return {};
    }
    return {static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion)};
}

} // namespace zc
