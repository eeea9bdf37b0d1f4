#pragma once
// A made-up Winapp2 file in the proportions of the published one (about
// 4,000 entries): per entry 3.5 FileKeys on average (41% with a wildcard in
// the path, 39% REMOVESELF, 15% RECURSE, 9% with several masks), RegKeys in
// 15% of the entries (6 each, two thirds naming a value), 0.8 DetectFile and
// 0.35 Detect keys, an ExcludeKey in 2%, a Warning in one in 800, one entry
// with 134 FileKeys; paths below %LocalAppData% 57%, %AppData% 21%,
// %ProgramFiles% 8.5%. UTF-8 with a byte order mark and CR LF, entries
// sorted by name. The same text for the same number every time.
#include <string>

namespace zc::winapp2 {

std::string SyntheticWinapp2(int entries);

} // namespace zc::winapp2
