#pragma once
// Counts and sizes as the cleanup pane shows them.
#include <cstdint>
#include <string>

namespace zc {

// "1,234,567"
std::string FormatCount(std::uint64_t count);
// As Explorer shows sizes, 1024-based with one decimal: "512 字节",
// "1.0 KB", "56.7 MB", "2.3 GB", "1.1 TB".
std::string FormatByteSize(std::uint64_t bytes);
// "12.3"
std::string FormatSeconds(double seconds);
// "，保留个人文件 12 个" ending a rule's line; "" when none stayed.
std::string KeptPersonalText(std::uint64_t files);

} // namespace zc
