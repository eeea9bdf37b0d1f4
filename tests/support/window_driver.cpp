/*
 * Drives windows from a test. It translates paths, polls while pumping messages, reads texts of
 * list views, tab controls and any window, and finds top-level windows by process and class
 * through one EnumWindows callback. RunningProgram owns the handles of a process it starts, and
 * destroying it ends that process if it still runs.
 */
#include "tests/support/window_driver.h"

#include "platform/gbk.h"

#include <commctrl.h>

namespace zc::testing {

std::string WindowsPathOfUnixPath(const std::string& unixPath) {
    // "/tmp/a" becomes "Z:\tmp\a".
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

bool WaitUntil(const std::function<bool()>& check, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        // Checked before the deadline test and again after every wait, so check runs at least
        // once, even with a zero timeout.
        if (check()) {
            return true;
        }
        if (GetTickCount64() > deadline) {
            return false;
        }
        MSG message;
        // Dispatching this thread's queued messages lets its own windows and timers, such as those
        // of WhileModal, run while the test waits.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

std::string ListViewCellText(HWND list, int row, int column) {
    wchar_t text[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 1024;
    // The item and its buffer live in this process's memory, which is why the list must be in this
    // process; texts over 1023 characters are cut.
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return ToGbk(text);
}

std::vector<std::string> TabTexts(HWND tabs) {
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t name[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = name;
        item.cchTextMax = 64;
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(ToGbk(name));
    }
    return texts;
}

std::string TextOf(HWND window) {
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    // A hung or slow window yields "<no answer>" after at most 5 s instead of blocking the test;
    // copied gives the length of the text.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                             5000, &copied)) {
        return "<no answer>";
    }
    return ToGbk(std::wstring(buffer, copied));
}

namespace {
// Carries the filter into MatchWindow through the LPARAM and carries the first match back. Its
// pointers refer to the caller's locals, which are valid only during EnumWindows.
struct WindowQuery {
    DWORD processId;
    const std::wstring* className;
    const std::function<bool(HWND)>* matches;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM argument) {
    auto* query = reinterpret_cast<WindowQuery*>(argument);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    // An empty matches accepts every window; returning FALSE stops the enumeration at the first
    // match.
    if (owner == query->processId && (!query->visibleOnly || IsWindowVisible(window)) &&
        *query->className == className && (!*query->matches || (*query->matches)(window))) {
        query->found = window;
        return FALSE;
    }
    return TRUE;
}
} // namespace

HWND FindTopWindow(DWORD processId, const std::wstring& className, const std::function<bool(HWND)>& matches) {
    WindowQuery query{processId, &className, &matches, true, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

HWND FindOwnTopWindow(const std::wstring& className, HWND except) {
    const std::function<bool(HWND)> matches = [except](HWND window) { return window != except; };
    // Hidden windows count, so a box is found even before it shows.
    WindowQuery query{GetCurrentProcessId(), &className, &matches, false, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

RunningProgram::RunningProgram(const std::string& exePath, const std::string& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Quoted so a path with spaces stays one argument. CreateProcessW may write into the command
    // line, hence a modifiable buffer.
    std::wstring commandLine = L"\"" + ToWide(exePath) + L"\"";
    if (!CreateProcessW(ToWide(exePath).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        ToWide(folder).c_str(), &startup, &process_)) {
        // Zeroed on failure, so Started() is false and the destructor skips the handles.
        process_ = PROCESS_INFORMATION{};
    }
}

RunningProgram::~RunningProgram() {
    if (process_.hProcess != nullptr) {
        // A zero wait only tests whether the process still runs; only then is it ended with code 1
        // and awaited for up to 5 s.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
}

HWND RunningProgram::WaitForWindow(const std::wstring& className, DWORD timeoutMs) const {
    HWND window = nullptr;
    // Assigning inside the check keeps the last search's result, which is null on timeout.
    WaitUntil([&] { return (window = FindTopWindow(process_.dwProcessId, className)) != nullptr; },
              timeoutMs);
    return window;
}

bool RunningProgram::CloseAndWait(HWND window, DWORD timeoutMs) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitForExit(timeoutMs);
}

bool RunningProgram::WaitForExit(DWORD timeoutMs) {
    return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD RunningProgram::ExitCode() const {
    // Preset so that a failed query reads as still running.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

} // namespace zc::testing
