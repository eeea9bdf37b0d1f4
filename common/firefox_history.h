#pragma once
// The history in a Firefox-family places.sqlite, cleaned while every
// bookmark stays: the visits go, and the places (addresses) that no bookmark
// or keyword uses; the kept places lose their visit figures; what belonged to
// the places that went (annotations, origins no place uses any more) and the
// other history tables (typed input, page metadata) go too.
#include "common/guarded_database_change.h"

#include <cstdint>
#include <string>

namespace zc {

struct HistoryCleaning {
    DatabaseOutcome outcome;
    std::int64_t visitsDeleted = 0;
    std::int64_t placesDeleted = 0;
    std::int64_t bookmarksKept = 0; // bookmarks of an address (not folders nor separators)
};

HistoryCleaning CleanFirefoxHistory(const std::u16string& path);

// The visits and bookmarks CleanFirefoxHistory would delete and keep, read
// without locking (placesDeleted stays 0); outcome.problem is CannotOpen when
// the database could not be read.
HistoryCleaning CountFirefoxHistory(const std::u16string& path);

} // namespace zc
