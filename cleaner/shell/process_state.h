#pragma once
// The process-wide state of the cleaner: the one core object and the mark of
// the last verified load password. Created at start, released at exit.
#include "cleaner/packages/load_pass_mark.h"
#include "cleaner/store/cleaner_core.h"

#include <string>

namespace zc {

// Creates the core object and registers the exit routine that destroys it and
// frees the text of the verified-password mark.
void CreateProcessState(const std::string& programDirectory);
CleanerCore& Core();

} // namespace zc
