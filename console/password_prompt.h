#pragma once
// The load password of a locked rule, for the commands that need one.
#include "console/commands.h"

#include <optional>
#include <string>

namespace zc {

inline constexpr const char* kPasswordOption = "--password";

// The password of the option --password; without it, when the standard input
// is a console, the password typed there without echo. Nothing (and a line
// that says how to give one) when neither is at hand.
std::optional<std::string> LoadPasswordOf(const CommandContext& context);

} // namespace zc
