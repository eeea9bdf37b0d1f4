#pragma once
// The browsers and mail programs whose files Winapp2 entries clean, known by
// an entry's Section or LangSecRef: while one runs it holds its databases
// open, so a run asks first, as it does for a package rule's program.
#include "common/winapp2/entry.h"

#include <optional>
#include <string>
#include <vector>

namespace zc {

struct EntryProgram {
    std::string name;                      // as the pane names it: "Google Chrome"
    std::vector<std::u16string> processes; // image names: "chrome.exe"
};

// The program whose files the entry cleans; none for entries of other categories.
std::optional<EntryProgram> ProgramOfEntry(const winapp2::Entry& entry);

} // namespace zc
