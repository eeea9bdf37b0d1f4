#include "common/guarded_database_change.h"

#include <filesystem>

namespace zc {
namespace {

DatabaseOutcome Problem(DatabaseProblem problem, std::string error) {
    return {problem, std::move(error)};
}

// The first table or column of the schema the database lacks, or a trigger
// it has (browsers keep theirs in memory, never in the file), or "".
std::string UnexpectedPart(SqliteDatabase& database, const std::vector<TableColumns>& schema) {
    SqliteStatement triggers = database.Prepare("SELECT name FROM sqlite_schema WHERE type = 'trigger'");
    if (triggers.Step()) {
        return "a trigger " + triggers.Text(0);
    }
    for (const TableColumns& table : schema) {
        if (!database.HasTable(table.table)) {
            return "no table " + table.table;
        }
        for (const std::string& column : table.columns) {
            if (!database.HasColumn(table.table, column)) {
                return "no column " + table.table + "." + column;
            }
        }
    }
    return "";
}

} // namespace

DatabaseOutcome ChangeDatabaseGuarded(const std::u16string& path, const std::vector<TableColumns>& schema,
                                      const std::function<bool(SqliteDatabase&)>& change) {
    // A log that is there before the open may hold changes a browser has not
    // written into the file yet: it stays as it is unless the change succeeds.
    // One that the open makes is empty and goes again at the close.
    std::error_code ignored;
    const bool hadLog = std::filesystem::exists(std::filesystem::path(path + u"-wal"), ignored);
    SqliteDatabase database;
    if (!database.Open(path, DatabaseOpen::Exclusive)) {
        return Problem(database.FailedOnDamage() ? DatabaseProblem::Damaged : DatabaseProblem::CannotOpen,
                       database.Error());
    }
    database.CheckpointOnClose(!hadLog);
    std::string problems;
    if (!database.IsIntact(problems)) {
        return Problem(DatabaseProblem::Damaged, problems);
    }
    if (const std::string unexpected = UnexpectedPart(database, schema); !unexpected.empty()) {
        return Problem(DatabaseProblem::UnexpectedSchema, unexpected);
    }
    {
        SqliteTransaction transaction(database);
        if (!transaction.Begin() || !change(database)) {
            return Problem(DatabaseProblem::ChangeFailed, database.Error());
        }
        if (!database.IsIntact(problems)) {
            return Problem(DatabaseProblem::ChangeFailed, "after the change: " + problems);
        }
        if (!transaction.Commit()) {
            return Problem(DatabaseProblem::ChangeFailed, database.Error());
        }
    }
    if (!database.Vacuum() || !database.CheckpointTruncate()) {
        return Problem(DatabaseProblem::NotCompacted, database.Error());
    }
    if (!database.IsIntact(problems)) {
        return Problem(DatabaseProblem::NotCompacted, "after compacting: " + problems);
    }
    // All is in the file: closing may now remove the emptied log.
    database.CheckpointOnClose(true);
    return {};
}

} // namespace zc
