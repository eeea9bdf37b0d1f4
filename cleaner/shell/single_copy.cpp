/*
 * Keeps one copy of the cleaner per program folder. The folder is first claimed through the
 * program folder lock. When another process holds it, the windows of that process are searched for
 * one of the given class whose executable lies in the same folder, and that window is restored and
 * brought forward. EnumWindows hands a Search record to MatchWindow, which fills in the first
 * match and stops the enumeration.
 */
#include "cleaner/shell/single_copy.h"

#include "cleaner/util/program_folder_lock.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/window_text.h"

#include <windows.h>

namespace zc {
namespace {

// The folder of the process's executable, converted to GBK. It is empty when the process cannot be
// opened, when the path query fails (the length is then set to 0), or when the path holds no
// backslash.
std::string FolderOfProcess(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return {};
    }
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
        length = 0;
    }
    CloseHandle(process);
    path.resize(length);
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::string() : ToGbk(path.substr(0, slash));
}

struct Search {
    const wchar_t* windowClass;
    std::string folder;
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The current process's own windows are skipped, so a copy never finds itself. The folder is
    // looked up only for windows that already match both class and process.
    if (wcscmp(className, search->windowClass) == 0 && processId != GetCurrentProcessId() &&
        IsSameFileName(FolderOfProcess(processId), search->folder)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// False when no such window is open.
bool BringToFront(const wchar_t* windowClass, const std::string& folder) {
    Search search{windowClass, folder};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        return false;
    }
    if (IsIconic(search.found)) {
        ShowWindow(search.found, SW_RESTORE);
    }
    SetForegroundWindow(search.found);
    return true;
}

} // namespace

bool ClaimFolderOrShowRunningCopy(const std::string& programDirectory, const wchar_t* windowClass) {
    if (programDirectory.empty()) {
        ShowMessageBox(nullptr, kProgramFolderUnnamed, "Zephon Cleaner", MB_OK | MB_ICONERROR);
        return false;
    }
    if (ClaimProgramFolder(programDirectory)) {
        return true;
    }
    if (!BringToFront(windowClass, programDirectory)) {
        ShowMessageBox(nullptr, kProgramFolderHeld, "Zephon Cleaner", MB_OK | MB_ICONINFORMATION);
    }
    return false;
}

} // namespace zc
