#pragma once
// Reading a browser's database without writing or locking anything the
// browser would notice, even while it runs.
#include "common/sqlite_database.h"

#include <functional>
#include <string>

namespace zc {

struct DatabaseRead {
    bool read = false;             // false: the database could not be read (see error)
    bool fromMainFileOnly = false; // another program held it: its write-ahead log was not read
    std::string error;
};

// Opens the database for reading and runs read(database), which returns
// false on a failure (leaving the database's Error() set).
DatabaseRead ReadDatabase(const std::u16string& path, const std::function<bool(SqliteDatabase&)>& read);

} // namespace zc
