#pragma once
// The rule check in front of the export: the findings go into the window's
// list, an error stops the export and warnings are put to the author once.
#include "cleaner/script/rule_check.h"
#include "rulesmaker/maker_messages.h"

#include <string>
#include <vector>

namespace zc {

// What the review needs of the window besides its message boxes.
class FindingsView : public MakerMessages {
  public:
    // Fills the findings list; an empty list says that nothing was found.
    virtual void ShowFindings(const std::vector<RuleFinding>& findings) = 0;
};

// Checks the script and shows its findings. True when the export may go on:
// no error was found, and the author chose to export despite any warning.
bool ReviewScriptForExport(const std::string& script, FindingsView& view);

} // namespace zc
