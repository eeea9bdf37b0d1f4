/*
 * Starts the elevated run of zc.exe on a request file and reports its end to the window. Start
 * writes the request into the log folder, launches the program with the runas verb and keeps its
 * process handle. A watcher thread with its own duplicate handle posts kMachineWideFinished when
 * that process ends. Finish, called after the message, closes the handle and returns the pane text
 * the run left beside the request.
 */
#include "cleaner/shell/machine_wide_run.h"

#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <shellapi.h>

namespace zc {

namespace {

// What the thread that waits for the elevated run's end owns: a window
// closed meanwhile takes no message and waits for nothing.
struct EndWatch {
    HANDLE process;
    HWND window;
};

DWORD WINAPI PostAtEnd(LPVOID argument) {
    const EndWatch* watch = static_cast<EndWatch*>(argument);
    // The thread owns both the duplicated handle and the struct, and frees them once the message
    // has been posted.
    WaitForSingleObject(watch->process, INFINITE);
    PostMessageW(watch->window, kMachineWideFinished, 0, 0);
    CloseHandle(watch->process);
    delete watch;
    return 0;
}

} // namespace

MachineWideRun::~MachineWideRun() {
    if (process_ != nullptr) {
        CloseHandle(process_);
    }
}

std::string MachineWideRun::Start(const MachineWideRequest& request) {
    if (Running()) {
        // While a run is going, a second Start adds no pane line.
        return "";
    }
    if (request.empty()) {
        return "[系统状态]需要管理员权限的项目都在用户的配置文件夹中，不以管理员身份清理\r\n";
    }
    // After an analysis alone no run may have made the records' folder yet.
    CreateOneDirectory(core_.PathOf(paths::kLogDir));
    const std::string requestPath = core_.PathOf(paths::kLogDir) + kMachineWideRequestName;
    // A pane left by an earlier run is removed first, so Finish never reads a stale one.
    DeleteOneFile(requestPath + ".pane");
    if (!WriteFileBytes(requestPath, MachineWideRequestText(request))) {
        return "[ERROR]无法写入清理请求文件：" + requestPath + "\r\n";
    }
    const std::wstring program = ToWide(core_.PathOf("\\zc.exe"));
    const std::wstring parameters = L"run --machine-wide --request \"" + ToWide(requestPath) + L"\"";
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof(start);
    // NOCLOSEPROCESS hands back the process handle to wait on; FLAG_NO_UI makes failures come back
    // as error codes instead of system dialogs.
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.hwnd = window_;
    start.lpVerb = L"runas";
    start.lpFile = program.c_str();
    start.lpParameters = parameters.c_str();
    start.nShow = SW_HIDE;
    if (!ShellExecuteExW(&start) || start.hProcess == nullptr) {
        const DWORD error = GetLastError();
        // ERROR_CANCELLED is what the runas verb gives when the user declines the elevation
        // prompt.
        return error == ERROR_CANCELLED
                   ? "[系统状态]已取消以管理员身份清理系统项目\r\n"
                   : "[ERROR]无法以管理员身份启动 zc.exe（错误 " + std::to_string(error) + "）\r\n";
    }
    process_ = start.hProcess;
    HANDLE watched = nullptr;
    // A handle with only SYNCHRONIZE rights is enough to wait on, and lets Finish close process_
    // without touching the watcher's own handle.
    DuplicateHandle(GetCurrentProcess(), process_, GetCurrentProcess(), &watched, SYNCHRONIZE, FALSE, 0);
    auto* watch = new EndWatch{watched, window_};
    const HANDLE thread =
        watched != nullptr ? CreateThread(nullptr, 0, PostAtEnd, watch, 0, nullptr) : nullptr;
    if (thread == nullptr) {
        // Nobody will say when it ends: it is waited for here.
        delete watch;
        if (watched != nullptr) {
            CloseHandle(watched);
        }
        WaitForSingleObject(process_, INFINITE);
        PostMessageW(window_, kMachineWideFinished, 0, 0);
    } else {
        CloseHandle(thread);
    }
    return "[系统状态]正在以管理员身份清理系统项目...\r\n";
}

std::string MachineWideRun::Finish() {
    if (!Running()) {
        return "";
    }
    CloseHandle(process_);
    process_ = nullptr;
    const std::string pane = ReadFileBytes(core_.PathOf(paths::kLogDir) + kMachineWideRequestName + ".pane");
    return pane.empty() ? "[ERROR]以管理员身份进行的清理没有留下清理通知\r\n" : pane;
}

} // namespace zc
