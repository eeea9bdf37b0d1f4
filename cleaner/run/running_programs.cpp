/*
 * Finds which programs a run would clean are running in the current Windows session.
 * RunningImageNames takes one process snapshot as a set of bare, case-folded image names.
 * RunningProgramsOf walks the steps that PlanRun gives for the same only list and tests each
 * rule's process names against that set, so one set can serve several checks. Each result holds
 * the rule, program and process names in GBK.
 */
#include "cleaner/run/running_programs.h"

#include "cleaner/library/winapp2_programs.h"
#include "cleaner/run/run_plan.h"
#include "common/folded_names.h"
#include "platform/gbk.h"

#include <algorithm>

#include <windows.h>
#include <tlhelp32.h>

namespace zc {
namespace {

// "C:\Program Files\Chat\chat.exe" and "chat.exe" both name "CHAT.EXE".
std::string BareImageName(const std::string& processName) {
    // Both "\" and "/" count as separators, so a path written with either is reduced to its file
    // name.
    const std::size_t separator = processName.find_last_of("\\/");
    return FoldCase(separator == std::string::npos ? processName : processName.substr(separator + 1));
}

} // namespace

// The returned pointer points into images and is valid only while that vector lives.
const std::u16string* RunningProcess(const std::vector<std::u16string>& images,
                                     const std::set<std::string>& runningImages) {
    const auto found = std::find_if(images.begin(), images.end(), [&](const std::u16string& image) {
        // Each candidate is reduced the same way as the snapshot names before the lookup, so
        // "Chrome.EXE" matches "chrome.exe".
        return runningImages.count(BareImageName(ToGbk(image))) != 0;
    });
    return found == images.end() ? nullptr : &*found;
}

std::set<std::string> RunningImageNames() {
    std::set<std::string> names;
    DWORD session = 0;
    // Only processes in this session count, so a program run by another logged-on user does not
    // block this user's cleanup.
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // Without a snapshot the set is empty and nothing is reported as running.
    if (snapshot == INVALID_HANDLE_VALUE) {
        return names;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL found = Process32FirstW(snapshot, &entry); found; found = Process32NextW(snapshot, &entry)) {
        DWORD processSession = 0;
        // A process whose session cannot be read is left out.
        if (ProcessIdToSessionId(entry.th32ProcessID, &processSession) && processSession == session) {
            names.insert(BareImageName(ToGbk(entry.szExeFile)));
        }
    }
    CloseHandle(snapshot);
    return names;
}

std::vector<RunningProgram> RunningProgramsOf(const RuleLibrary& library,
                                              const std::vector<std::string>& only,
                                              const std::set<std::string>& runningImages) {
    std::vector<RunningProgram> running;
    // No skip list is passed, so the only step lines here are those for rules that do not apply,
    // are switched off or are not of type "Program".
    for (const RunStep& step : PlanRun(library, only)) {
        // Built-in steps carry no skip line without a skip list, so each chosen built-in rule is
        // tested.
        if (step.rule->source == RuleSource::Builtin) {
            const BuiltinRule& rule = library.BuiltinOf(*step.rule);
            if (const std::u16string* process = RunningProcess(rule.processes, runningImages)) {
                running.push_back({rule.name, rule.browser, ToGbk(*process)});
            }
            continue;
        }
        if (step.rule->source == RuleSource::Winapp2) {
            const std::optional<EntryProgram> program = ProgramOfEntry(library.EntryOf(*step.rule));
            const std::u16string* process =
                program && step.Runs() ? RunningProcess(program->processes, runningImages) : nullptr;
            if (process != nullptr) {
                running.push_back({step.rule->name, program->name, ToGbk(*process)});
            }
            continue;
        }
        if (step.rule->source != RuleSource::Package || !step.Runs()) {
            continue;
        }
        const RuleListEntry& rule = library.PackageOf(*step.rule);
        // A package rule without a process name is never reported as running.
        if (!rule.processName.empty() && runningImages.count(BareImageName(rule.processName)) != 0) {
            running.push_back({rule.name, rule.programName, rule.processName});
        }
    }
    return running;
}

} // namespace zc
