#pragma once
// The check of a Winapp2 file as the Winapp2 project's own checker makes it:
// numbering gaps, unknown and malformed keys, duplicate names, and the
// variables this machine does not know. One finding per fault, in the order
// of the file.
#include "common/winapp2/finding.h"
#include "common/winapp2/reader.h"
#include "common/winapp2/variables.h"

#include <vector>

namespace zc::winapp2 {

std::vector<Finding> CheckWinapp2(const Library& library, FolderSource& folders);

} // namespace zc::winapp2
