#pragma once
// The rule script interpreter: ECHO, RMF, RMR, RML and GETREG lines, comments
// and blank lines, each line expanded and passed through the security gate
// first. Output and errors go to the cleanup pane; no line ends the script.
#include "cleaner/script/script_host.h"
#include "cleaner/script/script_line.h"
#include "cleaner/util/user_interface.h"
#include "common/file_disposal.h"
#include "common/tree_walk.h"

#include <string>

namespace zc {

// Files, trees and masks named by the script go through the disposal, which
// may delete them or only count them; once it is stopped no further line
// runs and no line reports the files it had not reached. What keep keeps
// (the user's keep list and age limit; nothing when null) stays, and so do
// the folders holding it.
void RunRuleScript(ScriptHost& host, FileDisposal& disposal, UserInterface& ui, const std::string& ruleName,
                   const std::string& script, WalkKeep* keep = nullptr);
// The same, deleting through the host's files.
void RunRuleScript(ScriptHost& host, UserInterface& ui, const std::string& ruleName,
                   const std::string& script);

} // namespace zc
