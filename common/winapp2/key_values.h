#pragma once
// The values of the Winapp2 keys that have a shape of their own. Each reader
// fills its key and returns nothing, or returns what is wrong with the value
// (the key is then skipped).
#include "common/winapp2/entry.h"
#include "common/winapp2/finding.h"

#include <optional>
#include <string_view>

namespace zc::winapp2 {

// "6.1|10.0", "6.1|", "|10.0" or "6.1"; versions as "major" or "major.minor".
std::optional<Problem> ParseVersionRange(std::u16string_view value, VersionRange& range);
// "path|masks[|RECURSE|REMOVESELF]".
std::optional<Problem> ParseFileKey(std::u16string_view value, FileKey& key);
// "root\key" or "root\key|value name".
std::optional<Problem> ParseRegKey(std::u16string_view value, RegKey& key);
// "FILE|folder|name", "PATH|folder[|masks]" or "REG|root\key".
std::optional<Problem> ParseExcludeKey(std::u16string_view value, ExcludeKey& key);

bool IsWithinVersionRange(const VersionRange& range, WindowsVersion version);

} // namespace zc::winapp2
