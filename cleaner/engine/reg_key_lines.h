#pragma once
// The cleanup pane's lines about an entry's RegKeys: GBK text, each ending
// in CR LF. Letters GBK lacks become "?".
#include "cleaner/engine/registry_deletion.h"

#include <string>

namespace zc {

// "[ERROR]执行规则  <entry>时，受保护的注册表项不会被删除，已拒绝：<key>，此位于 RegKey3"
// and the like for a backup that could not be written, a key that could
// not be read and a deletion that failed.
std::string RegKeyFindingLine(const std::u16string& entryName, const RegKeyFinding& finding);

} // namespace zc
