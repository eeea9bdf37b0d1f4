#pragma once
// Names against the wildcard patterns of Winapp2 masks and paths.
#include <string_view>

namespace zc::winapp2 {

bool HasWildcard(std::u16string_view text);

// "*" matches any run of characters, also none; "?" exactly one character (a
// surrogate pair is one); everything else stands for itself, without regard
// to case. "*.*" matches every name, also one without a dot.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

} // namespace zc::winapp2
