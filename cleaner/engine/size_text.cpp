/*
 * Formats counts, byte sizes, seconds and the kept-personal suffix as the texts the pane shows.
 */
#include "cleaner/engine/size_text.h"

#include <cstdio>

namespace zc {

std::string FormatCount(std::uint64_t count) {
    std::string digits = std::to_string(count);
    // Commas go in from the right every three digits. For 1234567, at 4 gives "1234,567", then at
    // 1 gives "1,234,567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string FormatByteSize(std::uint64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + " 字节";
    }
    const char* units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1023.96 KB would read "1024.0 KB": the next unit shows it as "1.0 MB".
    while (value >= 1023.95 && unit + 1 < sizeof(units) / sizeof(units[0])) {
        // Each step divides by 1024 again. 1048575 bytes is 1023.999 KB, so it becomes 0.99999 MB
        // and prints "1.0 MB"; the unit stops rising at PB.
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f %s", value, units[unit]);
    return text;
}

std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", seconds);
    return text;
}

std::string KeptPersonalText(std::uint64_t files) {
    return files == 0 ? "" : "，保留个人文件 " + FormatCount(files) + " 个";
}

} // namespace zc
