#pragma once
// The real file system behind the deletion walk.
#include "common/file_tree.h"

namespace zc {

FileTree& SystemTree();

} // namespace zc
