#pragma once
// The programs that rules clean, found running: a rule of type "Program"
// names its program's main process (ProcessName in Member.zcc), and cleaning
// while that program writes its files fails on locked files or spoils them.
#include "cleaner/library/rule_library.h"

#include <set>
#include <string>
#include <vector>

namespace zc {

struct RunningProgram {
    std::string rule;
    std::string programName;
    std::string processName;
};

// The bare image names ("chat.exe") of the processes in this session,
// ASCII letters in upper case.
std::set<std::string> RunningImageNames();

// The first of the image names ("chrome.exe") that is among the running
// images; none when none is.
const std::u16string* RunningProcess(const std::vector<std::u16string>& images,
                                     const std::set<std::string>& runningImages);

// Of the package rules that a run of only (all switched-on rules when empty)
// goes through, those whose main process is among the running images, and
// the built-in rules and Winapp2 entries whose browser (or mail program)
// runs; the process name is compared as a bare file name without regard to
// case.
std::vector<RunningProgram> RunningProgramsOf(const RuleLibrary& library,
                                              const std::vector<std::string>& only,
                                              const std::set<std::string>& runningImages);

} // namespace zc
