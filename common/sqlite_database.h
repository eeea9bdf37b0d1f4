#pragma once
// One SQLite database file, opened read-only or exclusively for writing, with
// prepared statements, transactions and the checks the cleaner runs before
// and after it changes a browser's database. Paths are UTF-16, as the cleaner
// holds them; SQLite receives them as UTF-8.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zc {

enum class DatabaseOpen {
    // Reads what the database holds now, its write-ahead log included.
    ReadOnly,
    // Reads the main file alone, taking no lock, for a database another
    // program holds: changes still in its write-ahead log are not seen.
    ReadOnlyUnlocked,
    // Reads and writes, holding the file from the open to the close: a
    // program that writes it makes the open fail, and once this connection
    // has written, no other program reads or writes it until the close.
    Exclusive,
};

class SqliteStatement;

class SqliteDatabase {
  public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens an existing file (never creates one). False with Error() set when
    // the file is missing, cannot be opened or, for Exclusive, is held.
    bool Open(const std::u16string& path, DatabaseOpen mode);
    // Creates or opens a file for reading and writing (tests and fixtures).
    bool Create(const std::u16string& path);
    bool IsOpen() const { return handle_ != nullptr; }
    void Close();

    // Runs statements that return no rows. False with Error() set on a failure.
    bool Execute(const std::string& sql);
    // A statement ready for binding; !IsValid() with Error() set on a failure.
    SqliteStatement Prepare(const std::string& sql);

    // "ok", or the first problems PRAGMA integrity_check reports.
    bool IsIntact(std::string& problems);
    bool HasTable(const std::string& table);
    bool HasColumn(const std::string& table, const std::string& column);

    // Writes the write-ahead log into the file and empties it (nothing to do
    // for a database with a rollback journal).
    bool CheckpointTruncate();
    bool Vacuum() { return Execute("VACUUM"); }

    // Whether closing writes the write-ahead log into the file, as SQLite does
    // by default. An exclusive open starts without, so that a database that
    // is refused keeps its file and its log as they were.
    void CheckpointOnClose(bool checkpoint);

    // SQLite's text for the last failure, prefixed by what was being done.
    const std::string& Error() const { return error_; }
    // Whether the last failure was a file that is no database or a damaged one.
    bool FailedOnDamage() const;
    sqlite3* Handle() const { return handle_; }

  private:
    friend class SqliteStatement;
    bool Fail(std::string_view what);
    bool FailWith(int code, std::string_view what);

    sqlite3* handle_ = nullptr;
    std::string error_;
    int errorCode_ = 0;
};

// A prepared statement; the parameters are numbered from 1 and the columns from 0.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    SqliteStatement(SqliteDatabase& database, sqlite3_stmt* statement)
        : database_(&database), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return statement_ != nullptr; }
    bool Bind(int index, std::string_view text);
    bool Bind(int index, std::int64_t value);
    // True while there is a row; false at the end or on a failure (see Failed()).
    bool Step();
    // Runs the statement to its end; false on a failure.
    bool Run();
    bool Failed() const { return failed_; }
    // Clears the bindings' use so the statement can run again with new ones.
    void Reset();

    std::int64_t Integer(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

  private:
    SqliteDatabase* database_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

// The statements between Begin and Commit take effect together or not at all:
// a transaction neither committed nor rolled back is rolled back when it ends.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDatabase& database) : database_(database) {}
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool Begin();
    bool Commit();
    void Rollback();

  private:
    SqliteDatabase& database_;
    bool open_ = false;
};

// "file:///C:/Users/a%3Fb/Cookies?mode=ro": the URI SQLite opens for a path,
// with the characters URIs reserve percent-encoded.
std::string SqliteUriOf(const std::string& utf8Path, std::string_view query);

} // namespace zc
