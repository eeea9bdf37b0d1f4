/*
 * Loads the stored Winapp2 library into a shared, read-only catalog and, when asked, runs
 * detection on every entry to fill its applies flag and its personal-folder reaches. It also
 * answers lookups by name and gives each category's display text.
 */
#include "cleaner/library/winapp2_catalog.h"

#include "cleaner/library/winapp2_files.h"
#include "common/winapp2/text16.h"
#include "platform/gbk.h"
#include "platform/personal_folders.h"
#include "platform/winapp2_machine.h"

#include <algorithm>

namespace zc {

int Winapp2Catalog::Find(const std::u16string& name) const {
    for (std::size_t i = 0; i < library.entries.size(); ++i) {
        if (library.entries[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Winapp2Catalog::ApplyingCount() const {
    // Counts entries detected as applying, which is 0 before detection.
    return static_cast<int>(std::count(detected.begin(), detected.end(), true));
}

const std::vector<winapp2::PersonalReach>& Winapp2Catalog::PersonalReachesOf(std::size_t entry) const {
    // A static empty list lets the method return a reference for an entry index outside the list.
    static const std::vector<winapp2::PersonalReach> kNone;
    return entry < personalReaches.size() ? personalReaches[entry] : kNone;
}

std::shared_ptr<const Winapp2Catalog> LoadWinapp2Catalog(const CleanerCore& core, bool detect) {
    auto catalog = std::make_shared<Winapp2Catalog>();
    // With no stored library the catalog keeps an empty library, so count below is 0.
    if (const std::optional<std::string> bytes = ReadStoredWinapp2(core)) {
        catalog->library = winapp2::ReadWinapp2(*bytes);
    }
    const std::size_t count = catalog->library.entries.size();
    // Both per-entry vectors are sized before detection, so indexing by entry works whether or not
    // detection runs.
    catalog->detected.assign(count, false);
    catalog->personalReaches.resize(count);
    if (detect) {
        Winapp2Machine machine;
        // Personal folders and chat store paths are checked together as the places a FileKey may
        // reach.
        std::vector<std::u16string> places = PersonalFolderPaths();
        for (std::u16string& store : ChatStorePaths()) {
            places.push_back(std::move(store));
        }
        for (std::size_t i = 0; i < count; ++i) {
            const winapp2::Entry& entry = catalog->library.entries[i];
            // The same machine object is passed for both of EntryApplies' sources.
            catalog->detected[i] = winapp2::EntryApplies(entry, machine, machine);
            catalog->personalReaches[i] = winapp2::PersonalReaches(entry, machine, places);
        }
        // detectionDone is set only after every entry has been checked.
        catalog->detectionDone = true;
    }
    return catalog;
}

std::string Winapp2CategoryText(const winapp2::Category& category) {
    static const struct {
        int number;
        const char* name;
    } kChineseNames[] = {
        {3021, "应用程序"}, {3022, "网络"},    {3023, "多媒体"},        {3024, "实用工具"},
        {3025, "Windows"},  {3026, "Firefox"}, {3029, "Google Chrome"}, {3006, "Microsoft Edge"},
    };
    // The Games section is matched first and without regard to case.
    if (winapp2::EqualsIgnoringCase(category.section, u"Games")) {
        return "游戏";
    }
    // The number table is used only when the category has no section. For example, langSecRef 3022
    // gives "网络"; any other number falls through to the category name converted to GBK.
    if (category.section.empty()) {
        for (const auto& known : kChineseNames) {
            if (known.number == category.langSecRef) {
                return known.name;
            }
        }
    }
    return ToGbk(winapp2::CategoryName(category));
}

} // namespace zc
