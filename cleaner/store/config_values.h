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

} // namespace zc
