#pragma once
// Directory listings on GBK paths through the platform's directory search.
#include "common/directory_entry.h"

#include <string>
#include <vector>

namespace zc {

// Every entry that the search pattern (a path whose last part may hold "*"
// and "?") yields, in the order of the search; "." and ".." included.
std::vector<DirectoryEntry> ListMatches(const std::string& pattern);

} // namespace zc
