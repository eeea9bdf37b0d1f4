#pragma once
// Paths handed to the wide file functions.
#include <string>

namespace zc {

// A fully qualified GBK path in the extended-length form ("\\?\C:\...",
// "\\?\UNC\server\share\..."), resolved as Windows resolves it, so that paths
// longer than MAX_PATH work; a resolved drive path shorter than MAX_PATH and
// any path that is not fully qualified converted unchanged. A last part with
// wildcards keeps its final dot, and a final separator stays.
std::wstring ToSystemPath(const std::string& path);

} // namespace zc
