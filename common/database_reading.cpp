#include "common/database_reading.h"

#include <filesystem>

namespace zc {

DatabaseRead ReadDatabase(const std::u16string& path, const std::function<bool(SqliteDatabase&)>& read) {
    // Without a write-ahead log beside it the main file holds everything, and
    // reading it alone leaves nothing beside it (a read with locks would make
    // the log and its shared memory file of a database in WAL mode).
    std::error_code ignored;
    const bool hasLog = std::filesystem::exists(std::filesystem::path(path + u"-wal"), ignored);
    const DatabaseOpen first = hasLog ? DatabaseOpen::ReadOnly : DatabaseOpen::ReadOnlyUnlocked;
    const DatabaseOpen second = hasLog ? DatabaseOpen::ReadOnlyUnlocked : DatabaseOpen::ReadOnly;
    DatabaseRead result;
    SqliteDatabase database;
    if (database.Open(path, first) && read(database)) {
        result.read = true;
        return result;
    }
    result.error = database.Error();
    // A browser that runs may hold the file or its log: the main file as it is;
    // or the main file alone was caught in the middle of a change: with locks.
    if (database.Open(path, second) && read(database)) {
        result.read = true;
        result.fromMainFileOnly = hasLog;
        result.error.clear();
        return result;
    }
    if (result.error.empty()) {
        result.error = database.Error();
    }
    return result;
}

} // namespace zc
