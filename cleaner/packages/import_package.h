#pragma once
// The menu command "加入规则": adds one rule to the library from a .zcp package.
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

namespace zc {

enum class ImportOutcome {
    kImported,
    kLibraryImported, // a Winapp2 library replaced the installed one
    kRefused,
    // A locked rule whose password was not verified: the load-password window
    // was shown, and the package is to be imported again once it checks out.
    kPasswordNeeded,
};

// Asks for a package file, unpacks it into Rules\Temp\temp, checks its marker,
// name and type, refuses a rule already registered, sends a locked rule whose
// password is not yet verified to the load-password window, then registers
// the rule and copies Member.zcc and Main.zcc into Rules\<Type>\<Name>.
// A chosen .ini file is taken as a Winapp2 library instead.
ImportOutcome ImportPackage(const CleanerCore& core, UserInterface& ui);

} // namespace zc
