/*
 * Runs a program as a detached child with stdin, stdout and stderr on anonymous pipes, then
 * returns its exit code and output bytes as a ConsoleRun. The narrow overload only widens its
 * paths and calls the wide one. The wide one waits up to 60 seconds for the child to exit, killing
 * it after that, and only then drains both pipes. The large pipe buffers let the child finish
 * writing before anything is read.
 */
#include "tests/console/console_run.h"

#include "platform/gbk.h"

namespace zc::testing {
namespace {

// Large enough for everything the program writes, so that it never waits on
// a full pipe while the test waits for it to end.
constexpr DWORD kPipeBytes = 1 << 20;

// Reads until ReadFile fails or returns 0 bytes, which happens once every write end is closed and
// the pipe is empty.
std::string ReadAll(HANDLE pipe) {
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

} // namespace

ConsoleRun RunConsoleProgram(const std::string& exePath, const std::wstring& arguments,
                             const std::string& currentFolder, bool closedOutput) {
    return RunConsoleProgram(ToWide(exePath), arguments, ToWide(currentFolder), closedOutput);
}

ConsoleRun RunConsoleProgram(const std::wstring& exePath, const std::wstring& arguments,
                             const std::wstring& currentFolder, bool closedOutput) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr, inRead = nullptr,
           inWrite = nullptr;
    CreatePipe(&outRead, &outWrite, &inheritable, kPipeBytes);
    CreatePipe(&errRead, &errWrite, &inheritable, kPipeBytes);
    CreatePipe(&inRead, &inWrite, &inheritable, 0);
    // The parent's own ends must not be inherited; a child holding the read ends would keep pipes
    // alive beyond the parent's view.
    for (HANDLE own : {outRead, errRead, inWrite}) {
        SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
    }
    // Closing the only write end gives the child end-of-file on its first read from stdin.
    CloseHandle(inWrite); // standard input at its end at once
    if (closedOutput) {
        // With no read end left, every write the child makes to stdout fails.
        CloseHandle(outRead);
        outRead = nullptr;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring commandLine = L"\"" + exePath + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    ConsoleRun run;
    // DETACHED_PROCESS starts the child without any console, and inheritance is on so that the
    // three pipe ends in startup reach it.
    if (CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                       currentFolder.c_str(), &startup, &process)) {
        // The parent's copies of the child's ends must be closed, or ReadAll would block forever
        // after the child exits.
        for (HANDLE childs : {inRead, outWrite, errWrite}) {
            CloseHandle(childs);
        }
        inRead = outWrite = errWrite = nullptr;
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_TIMEOUT) {
            // A killed child reports STILL_ACTIVE, the same code a run keeps when CreateProcessW
            // fails.
            TerminateProcess(process.hProcess, STILL_ACTIVE);
            WaitForSingleObject(process.hProcess, 5000);
        }
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Reading only after the exit depends on kPipeBytes holding all the output.
        run.out = closedOutput ? "" : ReadAll(outRead);
        run.err = ReadAll(errRead);
    }
    // This closes whatever handles are left, including the child's ends when CreateProcessW
    // failed; in that case run keeps STILL_ACTIVE and empty output.
    for (HANDLE left : {inRead, outWrite, errWrite, outRead, errRead}) {
        if (left != nullptr) {
            CloseHandle(left);
        }
    }
    return run;
}

} // namespace zc::testing
