#pragma once
// Reading a Winapp2 file into its entries. Nothing in a file is fatal: a
// malformed or unknown key is a finding and is skipped, the rest of its entry
// still counts; a gap in numbering is a finding, never a reason to drop a key.
#include "common/winapp2/entry.h"
#include "common/winapp2/finding.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zc::winapp2 {

constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

enum class ReadStatus {
    Read,
    TooLarge,   // over kLargestFile: not read at all
    NotWinapp2, // no entry holds a FileKey or a RegKey
};

struct Library {
    ReadStatus status = ReadStatus::Read;
    std::vector<Entry> entries; // in the order of the file; an entry with a broken header is left out
    std::vector<Finding> findings;
};

// UTF-8 with or without a byte order mark, lines ending in CR LF or LF.
Library ReadWinapp2(std::string_view bytes);

} // namespace zc::winapp2
