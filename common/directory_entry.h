#pragma once
// An entry that a directory search by path pattern yields.
#include <cstdint>
#include <string>

namespace zc {

struct DirectoryEntry {
    std::string name; // bare name, no path
    bool isDirectory = false;
    // A junction, symbolic link or mount point: its content belongs elsewhere.
    bool isLink = false;
    std::uint64_t size = 0; // bytes, for files
};

} // namespace zc
