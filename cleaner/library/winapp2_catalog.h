#pragma once
// The installed Winapp2 library read once: its entries and whether each
// applies on this machine. The window, the run and zc work from one catalog
// instead of reading the file for each question.
#include "cleaner/store/cleaner_core.h"
#include "common/winapp2/personal_reach.h"
#include "common/winapp2/reader.h"

#include <memory>
#include <string>
#include <vector>

namespace zc {

struct Winapp2Catalog {
    winapp2::Library library; // no entries when none is installed
    // One flag per entry: the entry applies here. All false until detected.
    std::vector<bool> detected;
    // One list per entry: its FileKeys that reach a person's folders here
    // with masks that take files by wildcards alone. Empty until detected.
    std::vector<std::vector<winapp2::PersonalReach>> personalReaches;
    bool detectionDone = false;

    // The entry of that exact name; -1 when there is none.
    int Find(const std::u16string& name) const;
    int ApplyingCount() const;
    // The entry's FileKeys that reach a person's folders; none when not detected.
    const std::vector<winapp2::PersonalReach>& PersonalReachesOf(std::size_t entry) const;
};

// The installed library, with detection when detect is set (which asks the
// file system and registry once per detection key: keep it off the window's
// thread).
std::shared_ptr<const Winapp2Catalog> LoadWinapp2Catalog(const CleanerCore& core, bool detect);

// The category as the rule list names it: Chinese where the category has a
// standard meaning, otherwise its number or Section text.
std::string Winapp2CategoryText(const winapp2::Category& category);

} // namespace zc
