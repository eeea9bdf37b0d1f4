#include "cleaner/run/running_programs.h"

#include "common/folded_names.h"
#include "platform/gbk.h"

#include <windows.h>
#include <tlhelp32.h>

namespace zc {
namespace {

// "C:\Program Files\Chat\chat.exe" and "chat.exe" both name "CHAT.EXE".
std::string BareImageName(const std::string& processName) {
    const std::size_t separator = processName.find_last_of("\\/");
    return FoldCase(separator == std::string::npos ? processName : processName.substr(separator + 1));
}

} // namespace

std::set<std::string> RunningImageNames() {
    std::set<std::string> names;
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return names;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL found = Process32FirstW(snapshot, &entry); found; found = Process32NextW(snapshot, &entry)) {
        DWORD processSession = 0;
        if (ProcessIdToSessionId(entry.th32ProcessID, &processSession) && processSession == session) {
            names.insert(BareImageName(ToGbk(entry.szExeFile)));
        }
    }
    CloseHandle(snapshot);
    return names;
}

std::vector<RunningProgram> RunningProgramsOf(const CleanerCore& core, const std::vector<std::string>& rules,
                                              const std::set<std::string>& runningImages) {
    std::vector<RunningProgram> running;
    for (const std::string& rule : rules) {
        const std::string process = core.RuleProcessName("Program", rule);
        if (!process.empty() && runningImages.count(BareImageName(process)) != 0) {
            running.push_back({rule, core.RuleProgramName("Program", rule), process});
        }
    }
    return running;
}

} // namespace zc
