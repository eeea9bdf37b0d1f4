#pragma once
// Counters and sections of the INI configuration files in Bin\Config.
#include "cleaner/store/cleaner_core.h"

#include <string>

namespace zc {

// Sum.zcd [type] Number += delta; a missing or empty counter counts as 0.
void AddToRuleCounter(const CleanerCore& core, const std::string& type, int delta);

// Cuts the section's header line (the first that names it byte-exact) and
// everything up to the next header line out of the file; a missing or
// unreadable file or a missing header changes nothing.
void RemoveIniSection(const std::string& path, const std::string& section);

// Options.zcd [Running] AlwaysSkip: whether a run passes over the rules whose
// program is running without asking.
bool AlwaysSkipsRunningPrograms(const CleanerCore& core);
void SetAlwaysSkipRunningPrograms(const CleanerCore& core, bool always);

// Options.zcd [Cleaning] GuardPersonalFiles: whether a person's own files in
// their folders stay unless a rule names them, and chat stores stay whole;
// on unless it reads "False".
bool GuardsPersonalFiles(const CleanerCore& core);
void SetGuardPersonalFiles(const CleanerCore& core, bool guard);

// Options.zcd [Cleaning] Method "Recoverable" (else deleting, the default)
// and Days: whether a run moves files into the quarantine instead of
// deleting them, and after how many days the quarantine frees them.
inline constexpr int kQuarantineDaysDefault = 7;
inline constexpr int kQuarantineDaysMost = 90;
struct CleaningMethod {
    bool recoverable = false;
    int days = kQuarantineDaysDefault; // 1 to kQuarantineDaysMost
};
CleaningMethod ReadCleaningMethod(const CleanerCore& core);
void WriteCleaningMethod(const CleanerCore& core, const CleaningMethod& method);

// Options.zcd [Cleaning] OlderThan: how many days back a file's last write
// must lie for a run to remove it; 0, the default, removes files of any age.
inline constexpr int kAgeLimitDaysMost = 36500;
// Whether the text is a number of days an age limit may have.
bool ReadAgeLimitText(const std::string& text, int& days);
int ReadAgeLimitDays(const CleanerCore& core);
void WriteAgeLimitDays(const CleanerCore& core, int days);

// Options.zcd [MainWindow] Left, Top, Right and Bottom: the main window's
// rectangle when it is neither maximised nor minimised, in the workspace
// coordinates of GetWindowPlacement; Maximized "True" when it was maximised
// as it closed.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool maximised = false;
};
// False when the options hold no whole rectangle of some width and height.
bool ReadWindowPlace(const CleanerCore& core, WindowPlace& place);
void WriteWindowPlace(const CleanerCore& core, const WindowPlace& place);

} // namespace zc
