#pragma once
// Script variables: "%%USER%%" and the values that GETREG lines keep in the
// variable store of the host.
#include "cleaner/script/script_host.h"

#include <functional>
#include <string>

namespace zc {

// The line with every "%%USER%%" replaced by the user name, then every
// occurrence of the first remaining "%%name%%" replaced by the stored value
// ("" when not stored). Values are not expanded again.
std::string ExpandVariables(ScriptHost& host, const std::string& line, const std::string& ruleName);

// The same expansion with the user name and the stored values given by the
// caller: userName() is asked only for a line with "%%USER%%", and
// readVariable(name) only for the one name the line looks up.
std::string ExpandVariables(const std::string& line, const std::function<std::string()>& userName,
                            const std::function<std::string(const std::string&)>& readVariable);

} // namespace zc
