#pragma once
// What a folder's listing says of one entry: a link shows as a link there,
// while Wine shows a handle opened on it as what it leads to.
#include <windows.h>

#include <optional>
#include <string>

namespace zc {

// The entry at the path as its folder lists it; nothing when it is not there.
std::optional<WIN32_FIND_DATAW> ListedEntry(const std::wstring& path);

} // namespace zc
