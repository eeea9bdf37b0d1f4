#pragma once
// A change inside a browser's database that never damages it: the file is
// held for this connection alone, checked (PRAGMA integrity_check and the
// tables and columns the change needs) before anything is written, changed in
// one transaction that is checked again before it commits, then compacted
// (VACUUM) with its write-ahead log written into the file. A database that
// fails a check before the commit keeps its file, and its log, as they were,
// and gets no log beside it that it did not have.
#include "common/sqlite_database.h"

#include <functional>
#include <string>
#include <vector>

namespace zc {

enum class DatabaseProblem {
    None,
    CannotOpen,       // missing, not readable or writable, or another program holds it
    Damaged,          // not a database, or integrity_check reports problems
    UnexpectedSchema, // a table or column the change needs is missing, or the file holds a trigger
    ChangeFailed,     // the change failed: nothing of it was written
    NotCompacted,     // the change is in the file, but VACUUM or the checkpoint failed
};

struct DatabaseOutcome {
    DatabaseProblem problem = DatabaseProblem::None;
    std::string error; // SQLite's words for the problem (English)
    bool Changed() const {
        return problem == DatabaseProblem::None || problem == DatabaseProblem::NotCompacted;
    }
};

struct TableColumns {
    std::string table;
    std::vector<std::string> columns;
};

// Runs change(database) as described above. change returns false on a
// failure (leaving the database's Error() set), and nothing is written.
DatabaseOutcome ChangeDatabaseGuarded(const std::u16string& path, const std::vector<TableColumns>& schema,
                                      const std::function<bool(SqliteDatabase&)>& change);

} // namespace zc
