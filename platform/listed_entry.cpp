/*
 * Reads one entry's listing data by searching its folder for the path, then closes the search
 * straight away.
 */
#include "platform/listed_entry.h"

namespace zc {

std::optional<WIN32_FIND_DATAW> ListedEntry(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    const HANDLE search =
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    FindClose(search);
    return data;
}

} // namespace zc
