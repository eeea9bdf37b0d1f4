#pragma once
// The user's keep list as stored: Bin\Config\KeepList.txt, one entry a line
// in UTF-8, as the user wrote it. Variables ("%%USER%%", "%NAME%") stay in
// the file and are expanded for each run, so an entry follows the machine.
#include "cleaner/store/cleaner_core.h"
#include "common/keep_list.h"

#include <string>
#include <vector>

namespace zc {

// The entries as written; none when there is no file. readFailed: the file is
// there but could not be read.
std::vector<std::u16string> ReadKeepListFile(const CleanerCore& core, bool& readFailed);
bool WriteKeepListFile(const CleanerCore& core, const std::vector<std::u16string>& entries);

// The entry with "%%USER%%" (the Windows user) and environment variables expanded, then read.
KeepEntryRead ReadUserKeepEntry(const std::u16string& text);
// Why an entry is refused, as the window, the pane and zc say it.
std::string KeepProblemText(KeepProblem problem);

enum class KeepChange {
    Done,
    Refused, // the entry is refused: see the problem
    Present, // add: the list has it already (without regard to case); remove: it is not there
    WriteFailed,
};
// Adds the entry (trimmed of blanks at either end) after checking it.
KeepChange AddToKeepList(const CleanerCore& core, const std::u16string& text, KeepProblem& problem);
// Removes the entry written exactly so (without regard to case).
KeepChange RemoveFromKeepList(const CleanerCore& core, const std::u16string& text);

// The list for a run. Entries that cannot be used on this machine now (a
// variable it lacks) are in unusable; a run must then not delete anything,
// nor when the file could not be read.
struct RunKeepList {
    KeepList list;
    std::vector<std::u16string> unusable;
    bool readFailed = false;
};
RunKeepList LoadKeepList(const CleanerCore& core);

} // namespace zc
