#pragma once
// zc.exe run as a separate process with its output in pipes, as a scheduled
// task or a script would run it.
#include <windows.h>

#include <string>

namespace zc::testing {

struct ConsoleRun {
    DWORD exitCode = STILL_ACTIVE;
    std::string out; // the bytes of standard output
    std::string err; // the bytes of standard error
};

// Starts the program with the arguments (a command line without the
// program's name) in the folder and waits for it to end. It has no console.
// With closedOutput its standard output is a pipe that nobody reads any
// more, so every write to it fails, as on a full disk.
ConsoleRun RunConsoleProgram(const std::string& exePath, const std::wstring& arguments,
                             const std::string& currentFolder, bool closedOutput = false);
// The same for paths as the system names them, which GBK may not hold.
ConsoleRun RunConsoleProgram(const std::wstring& exePath, const std::wstring& arguments,
                             const std::wstring& currentFolder, bool closedOutput = false);

} // namespace zc::testing
