/*
 * Wraps a SQLite connection, its prepared statements and transactions. Statements and transactions
 * hold a pointer or reference to their SqliteDatabase, which must outlive them. Failures from any
 * of the three land in the database's error text and code, which Error() and FailedOnDamage()
 * read. An Exclusive Open sets up the connection in a fixed order: no checkpoint on close, a check
 * that the file is writable, the exclusive locking mode, and then a first read that takes the
 * lock.
 */
#include "common/sqlite_database.h"

#include "common/utf8_text.h"

#include <sqlite3.h>

#include <utility>

namespace zc {
namespace {

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyMilliseconds = 250;

} // namespace

std::string SqliteUriOf(const std::string& utf8Path, std::string_view query) {
    std::string uri = "file://";
    if (utf8Path.empty() || (utf8Path[0] != '/' && utf8Path[0] != '\\')) {
        uri += '/';
    }
    for (const char c : utf8Path) {
        switch (c) {
        case '\\':
            uri += '/';
            break;
        // '%' is escaped as well, so a literal percent in a file name is not read as the start of
        // an escape.
        case '%':
            uri += "%25";
            break;
        case '?':
            uri += "%3F";
            break;
        case '#':
            uri += "%23";
            break;
        default:
            uri += c;
        }
    }
    if (!query.empty()) {
        uri += '?';
        uri += query;
    }
    return uri;
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

void SqliteDatabase::Close() {
    if (handle_ != nullptr) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

bool SqliteDatabase::Fail(std::string_view what) {
    error_ = std::string(what);
    // Without a connection there is no SQLite code to read, so the generic SQLITE_ERROR is kept.
    errorCode_ = handle_ != nullptr ? sqlite3_errcode(handle_) : SQLITE_ERROR;
    if (handle_ != nullptr) {
        error_ += ": ";
        error_ += sqlite3_errmsg(handle_);
    }
    return false;
}

bool SqliteDatabase::FailWith(int code, std::string_view what) {
    error_ = std::string(what);
    errorCode_ = code;
    return false;
}

bool SqliteDatabase::FailedOnDamage() const {
    // SQLITE_OPEN_EXRESCODE makes SQLite report extended codes whose low byte is the primary code;
    // SQLITE_CORRUPT_VTAB (267), for example, masks to SQLITE_CORRUPT (11).
    const int primary = errorCode_ & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqliteDatabase::Open(const std::u16string& path, DatabaseOpen mode) {
    Close();
    error_.clear();
    errorCode_ = 0;
    // The URI's mode parameter and the open flags below must agree: "mode=rw" goes only with
    // SQLITE_OPEN_READWRITE, and neither mode creates a file.
    const char* query = mode == DatabaseOpen::ReadOnly           ? "mode=ro"
                        : mode == DatabaseOpen::ReadOnlyUnlocked ? "mode=ro&immutable=1"
                                                                 : "mode=rw";
    const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE |
                      (mode == DatabaseOpen::Exclusive ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    if (sqlite3_open_v2(SqliteUriOf(Utf16ToUtf8(path), query).c_str(), &handle_, flags, nullptr) !=
        SQLITE_OK) {
        Fail("cannot open the database");
        // sqlite3_open_v2 can leave a connection handle behind even when it fails, and that handle
        // still has to be closed.
        Close();
        return false;
    }
    sqlite3_busy_timeout(handle_, kBusyMilliseconds);
    // The file's own views and defaults run no function with side effects.
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (mode != DatabaseOpen::Exclusive) {
        return true;
    }
    // Turned off before any refusal below, so a refused open closes without writing the log into
    // the file.
    CheckpointOnClose(false);
    // SQLite falls back to reading when the file cannot be opened for writing.
    if (sqlite3_db_readonly(handle_, "main") != 0) {
        FailWith(SQLITE_READONLY,
                 "cannot open the database for writing: the file is read-only or another program holds it");
        Close();
        return false;
    }
    // A read takes the lock and keeps it (a database in WAL mode for this
    // connection alone, one with a rollback journal against other writers
    // until this connection's first write makes it its own). No transaction
    // that could write is begun here: beginning one writes a new database
    // into an empty file, and corrects a database size in the header.
    SqliteStatement pages = Prepare("PRAGMA page_count");
    // The statement is prepared before the locking mode is set, but it is only stepped afterwards,
    // so its read is the one that takes the exclusive lock.
    if (!Execute("PRAGMA locking_mode=EXCLUSIVE") || !pages.Step()) {
        Close();
        return false;
    }
    const bool empty = pages.Integer(0) == 0;
    // Finalises the statement now, so no prepared statement stays open on the connection once Open
    // returns.
    pages = SqliteStatement();
    if (empty) {
        FailWith(SQLITE_NOTADB, "the file is empty: it holds no database");
        Close();
        return false;
    }
    return true;
}

bool SqliteDatabase::Create(const std::u16string& path) {
    Close();
    error_.clear();
    const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // An empty query adds no '?' to the URI.
    if (sqlite3_open_v2(SqliteUriOf(Utf16ToUtf8(path), "").c_str(), &handle_, flags, nullptr) != SQLITE_OK) {
        Fail("cannot create the database");
        Close();
        return false;
    }
    return true;
}

bool SqliteDatabase::Execute(const std::string& sql) {
    if (handle_ == nullptr) {
        return FailWith(SQLITE_MISUSE, "the database is not open");
    }
    char* message = nullptr;
    if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message from sqlite3_exec is preferred over the connection's general message and
        // must be freed with sqlite3_free.
        FailWith(sqlite3_errcode(handle_), message != nullptr ? message : sqlite3_errmsg(handle_));
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement SqliteDatabase::Prepare(const std::string& sql) {
    if (handle_ == nullptr) {
        FailWith(SQLITE_MISUSE, "the database is not open");
        return {};
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        // A failed prepare can still leave a statement behind, and finalising a null one does
        // nothing.
        sqlite3_finalize(statement);
        Fail("cannot prepare \"" + sql + "\"");
        return {};
    }
    return SqliteStatement(*this, statement);
}

bool SqliteDatabase::IsIntact(std::string& problems) {
    problems.clear();
    // Asks for at most 10 problems. The rows are joined with "; ", so the result is true only when
    // the single row is "ok".
    SqliteStatement check = Prepare("PRAGMA integrity_check(10)");
    while (check.Step()) {
        problems += problems.empty() ? "" : "; ";
        problems += check.Text(0);
    }
    // A failed prepare or step replaces the problem rows with the error text, so the caller sees
    // why the check could not run.
    if (!check.IsValid() || check.Failed()) {
        problems = error_;
        return false;
    }
    return problems == "ok";
}

bool SqliteDatabase::HasTable(const std::string& table) {
    SqliteStatement find = Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    // The statement yields a row only when the name exists, so Step() being true is the answer.
    return find.Bind(1, table) && find.Step();
}

bool SqliteDatabase::HasColumn(const std::string& table, const std::string& column) {
    SqliteStatement find = Prepare("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
    return find.Bind(1, table) && find.Bind(2, column) && find.Step();
}

bool SqliteDatabase::CheckpointTruncate() {
    if (sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK) {
        return Fail("cannot checkpoint the write-ahead log");
    }
    return true;
}

void SqliteDatabase::CheckpointOnClose(bool checkpoint) {
    // SQLite's flag disables the checkpoint, so its value is the inverse of the argument.
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : database_(other.database_), statement_(std::exchange(other.statement_, nullptr)),
      failed_(other.failed_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        database_ = other.database_;
        statement_ = std::exchange(other.statement_, nullptr);
        failed_ = other.failed_;
    }
    return *this;
}

bool SqliteStatement::Bind(int index, std::string_view text) {
    return statement_ != nullptr &&
           sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::Bind(int index, std::int64_t value) {
    return statement_ != nullptr && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

bool SqliteStatement::Step() {
    // Once a step fails, failed_ stays set and later calls return false until Reset().
    if (statement_ == nullptr || failed_) {
        return false;
    }
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        failed_ = true;
        // The failure is recorded on the owning database, so Error() and FailedOnDamage() describe
        // it.
        database_->Fail("cannot run \"" + std::string(sqlite3_sql(statement_)) + "\"");
    }
    return false;
}

bool SqliteStatement::Run() {
    // Discards every row; only whether the statement ran to SQLITE_DONE matters.
    while (Step()) {
    }
    return statement_ != nullptr && !failed_;
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    failed_ = false;
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its byte count and copied by that count, so text holding zero
    // bytes is kept whole.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string();
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteTransaction::~SqliteTransaction() {
    // Rolls back only a transaction that began and was not committed.
    Rollback();
}

bool SqliteTransaction::Begin() {
    // IMMEDIATE takes the write lock at once, so a busy database fails here rather than at the
    // first write.
    open_ = database_.Execute("BEGIN IMMEDIATE");
    return open_;
}

bool SqliteTransaction::Commit() {
    // A failed COMMIT leaves open_ set, so the destructor still rolls back.
    if (!open_ || !database_.Execute("COMMIT")) {
        return false;
    }
    open_ = false;
    return true;
}

void SqliteTransaction::Rollback() {
    if (open_) {
        // Runs through the raw handle and ignores the result, so the failure that caused the
        // rollback stays in Error().
        sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        open_ = false;
    }
}

} // namespace zc
