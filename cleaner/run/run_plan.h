#pragma once
// What a run goes through, in the order its pane shows it: each package rule
// of the list, run or passed over with the line that says why; then the
// chosen Winapp2 entries that do not apply here, each with its line; then the
// Winapp2 entries that run; then the chosen built-in rules.
#include "cleaner/library/rule_library.h"

#include <string>
#include <vector>

namespace zc {

struct RunStep {
    const LibraryRule* rule = nullptr;
    std::string skipLine; // the pane line of a rule passed over; empty for a rule that runs

    bool Runs() const { return skipLine.empty(); }
};

// only: when not empty, only these rules run, switched on or not; the other
// rules are left out without a line. skip: package and built-in rules passed
// over this time because their program is running.
std::vector<RunStep> PlanRun(const RuleLibrary& library, const std::vector<std::string>& only,
                             const std::vector<std::string>& skip = {});

} // namespace zc
