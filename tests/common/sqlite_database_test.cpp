// The SQLite wrapper: opening (read-only, exclusive), statements with
// bindings, transactions that take effect whole or not at all, the checks.
#include "common/sqlite_database.h"
#include "tests/fakes/browser_databases.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

using fixtures::TempFolder;

TEST(SqliteUri, EncodesWhatUrisReserve) {
    const struct {
        const char* path;
        const char* query;
        const char* uri;
    } cases[] = {
        {"C:\\Users\\a\\Cookies", "mode=ro", "file:///C:/Users/a/Cookies?mode=ro"},
        {"/tmp/a b/Cookies", "", "file:///tmp/a b/Cookies"},
        {"D:\\100%\\a?b#c", "mode=rw", "file:///D:/100%25/a%3Fb%23c?mode=rw"},
        {"\\\\server\\share\\x", "", "file:////server/share/x"},
        {"C:\\\xE7\x94\xA8\xE6\x88\xB7\\x", "", "file:///C:/\xE7\x94\xA8\xE6\x88\xB7/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqliteUriOf(c.path, c.query), c.uri) << c.path;
    }
}

// Each test gets a fresh folder holding a database at path_ with table t and the single row ('a',
// 1). SetUp's connection closes as it leaves scope, so every test opens the file itself.
class SqliteDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SqliteDatabase database;
        ASSERT_TRUE(database.Create(path_));
        ASSERT_TRUE(database.Execute("CREATE TABLE t(name TEXT, n INTEGER); INSERT INTO t VALUES ('a', 1);"));
    }

    // Declared before path_ because members are initialised in order and path_ is built from
    // folder_.
    TempFolder folder_;
    // A name outside GBK and ASCII: the path reaches SQLite as UTF-8.
    const std::u16string path_ = folder_.PathOf("\xED\x95\x9C \xE6\xB5\x8B\xE8\xAF\x95.sqlite");
};

// ?2 holds 1 << 40, which needs more than 32 bits, and ?1 a text with a zero inside. The second
// Run binds only ?1 after Reset.
TEST_F(SqliteDatabaseTest, BindsAndReadsRows) {
    SqliteDatabase database;
    ASSERT_TRUE(database.Open(path_, DatabaseOpen::Exclusive)) << database.Error();
    SqliteStatement insert = database.Prepare("INSERT INTO t VALUES (?1, ?2)");
    ASSERT_TRUE(insert.IsValid());
    // The explicit length 3 keeps the zero and the "c"; it checks that text is bound and read by
    // length, not up to a zero.
    const std::string withNul("b\0c", 3);
    ASSERT_TRUE(insert.Bind(1, withNul) && insert.Bind(2, std::int64_t{1} << 40) && insert.Run());
    insert.Reset();
    ASSERT_TRUE(insert.Bind(1, "d") && insert.Run());
    SqliteStatement read = database.Prepare("SELECT name, n FROM t ORDER BY rowid");
    ASSERT_TRUE(read.Step());
    EXPECT_EQ(read.Text(0), "a");
    ASSERT_TRUE(read.Step());
    EXPECT_EQ(read.Text(0), withNul);
    EXPECT_EQ(read.Integer(1), std::int64_t{1} << 40);
    ASSERT_TRUE(read.Step());
    EXPECT_TRUE(read.IsNull(1)); // the bindings were cleared
    // Step false with Failed false is how the end of rows is told from an error.
    EXPECT_FALSE(read.Step());
    EXPECT_FALSE(read.Failed());
}

// Error() carries SQLite's own message after each failure. A prepare naming an unknown column
// yields an invalid statement, and a write on a read-only open fails. abs of the smallest 64-bit
// integer overflows only when stepped, so Step returns false and Failed tells this apart from an
// empty result.
TEST_F(SqliteDatabaseTest, NamesWhatFailed) {
    SqliteDatabase database;
    ASSERT_TRUE(database.Open(path_, DatabaseOpen::ReadOnly));
    EXPECT_FALSE(database.Prepare("SELECT missing FROM t").IsValid());
    EXPECT_NE(database.Error().find("no such column: missing"), std::string::npos) << database.Error();
    EXPECT_FALSE(database.Execute("INSERT INTO t VALUES ('x', 2)"));
    EXPECT_NE(database.Error().find("readonly"), std::string::npos) << database.Error();
    SqliteStatement overflow = database.Prepare("SELECT abs(-9223372036854775807 - 1)");
    EXPECT_FALSE(overflow.Step());
    EXPECT_TRUE(overflow.Failed());
    EXPECT_NE(database.Error().find("integer overflow"), std::string::npos) << database.Error();
}

// No open mode creates a file: each fails on a missing path and leaves nothing behind. The same
// object is reused, so a failed Open leaves it ready for the next try.
TEST_F(SqliteDatabaseTest, OpensOnlyWhatExists) {
    SqliteDatabase database;
    for (const DatabaseOpen mode :
         {DatabaseOpen::ReadOnly, DatabaseOpen::ReadOnlyUnlocked, DatabaseOpen::Exclusive}) {
        EXPECT_FALSE(database.Open(folder_.PathOf("missing.sqlite"), mode));
        EXPECT_NE(database.Error().find("cannot open"), std::string::npos) << database.Error();
        EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing.sqlite"));
    }
}

// An exclusive holder that has not written lets a second exclusive open in, but that open cannot
// write. Once the holder has written, another exclusive open fails, and a read-only open succeeds
// but cannot step. Only ReadOnlyUnlocked reads, and it sees 'a' and 'holder'. After the holder
// closes, an exclusive open succeeds again.
TEST_F(SqliteDatabaseTest, AnExclusiveOpenHoldsTheFileAgainstOtherConnections) {
    SqliteDatabase holder;
    ASSERT_TRUE(holder.Open(path_, DatabaseOpen::Exclusive)) << holder.Error();
    SqliteDatabase other;
    // Before the holder writes, others may read but not write.
    ASSERT_TRUE(other.Open(path_, DatabaseOpen::Exclusive)) << other.Error();
    EXPECT_FALSE(other.Execute("INSERT INTO t VALUES ('other', 0)"));
    EXPECT_NE(other.Error().find("locked"), std::string::npos) << other.Error();
    other.Close();
    ASSERT_TRUE(holder.Execute("INSERT INTO t VALUES ('holder', 0)"));
    EXPECT_FALSE(other.Open(path_, DatabaseOpen::Exclusive));
    EXPECT_NE(other.Error().find("locked"), std::string::npos) << other.Error();
    ASSERT_TRUE(other.Open(path_, DatabaseOpen::ReadOnly));
    EXPECT_FALSE(other.Prepare("SELECT COUNT(*) FROM t").Step());
    // Reading the main file alone takes no lock.
    ASSERT_TRUE(other.Open(path_, DatabaseOpen::ReadOnlyUnlocked));
    SqliteStatement count = other.Prepare("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Integer(0), 2);
    holder.Close();
    EXPECT_TRUE(other.Open(path_, DatabaseOpen::Exclusive)) << other.Error();
}

// The first scope ends without Commit, and its DELETE is undone. Rollback undoes the insert of x
// and makes the later Commit fail, and the committed insert of y stays. Both counts are 2, so only
// a and y remain.
TEST_F(SqliteDatabaseTest, ATransactionTakesEffectWholeOrNotAtAll) {
    SqliteDatabase database;
    ASSERT_TRUE(database.Open(path_, DatabaseOpen::Exclusive));
    {
        SqliteTransaction abandoned(database);
        ASSERT_TRUE(abandoned.Begin());
        ASSERT_TRUE(database.Execute("DELETE FROM t"));
    }
    {
        SqliteTransaction rolledBack(database);
        ASSERT_TRUE(rolledBack.Begin());
        ASSERT_TRUE(database.Execute("INSERT INTO t VALUES ('x', 2)"));
        rolledBack.Rollback();
        EXPECT_FALSE(rolledBack.Commit());
    }
    {
        SqliteTransaction committed(database);
        ASSERT_TRUE(committed.Begin());
        ASSERT_TRUE(database.Execute("INSERT INTO t VALUES ('y', 3)"));
        ASSERT_TRUE(committed.Commit());
    }
    // Closed first, since after writing, an exclusive connection keeps other connections such as
    // QueryNumber's from reading.
    database.Close();
    EXPECT_EQ(fixtures::QueryNumber(path_, "SELECT COUNT(*) FROM t WHERE name IN ('a', 'y')"), 2);
    EXPECT_EQ(fixtures::QueryNumber(path_, "SELECT COUNT(*) FROM t"), 2);
}

// HasColumn on a missing table is false rather than an error. IsIntact writes SQLite's integrity
// report into problems, which is "ok" for a sound file.
TEST_F(SqliteDatabaseTest, KnowsItsTablesAndColumns) {
    SqliteDatabase database;
    ASSERT_TRUE(database.Open(path_, DatabaseOpen::ReadOnly));
    EXPECT_TRUE(database.HasTable("t"));
    EXPECT_FALSE(database.HasTable("u"));
    EXPECT_TRUE(database.HasColumn("t", "n"));
    EXPECT_FALSE(database.HasColumn("t", "m"));
    EXPECT_FALSE(database.HasColumn("u", "n"));
    std::string problems;
    EXPECT_TRUE(database.IsIntact(problems));
    EXPECT_EQ(problems, "ok");
}

// WAL mode plus 5000 inserted and deleted rows make the log grow. After Vacuum and
// CheckpointTruncate the -wal file still exists but holds zero bytes. With
// CheckpointOnClose(true), closing at the end of the scope removes it, and only the fixture's row
// remains.
TEST_F(SqliteDatabaseTest, CompactsAndEmptiesItsLog) {
    {
        SqliteDatabase database;
        ASSERT_TRUE(database.Open(path_, DatabaseOpen::Exclusive));
        ASSERT_TRUE(database.Execute("PRAGMA journal_mode=WAL; WITH RECURSIVE s(v) AS (SELECT 1 UNION ALL "
                                     "SELECT v + 1 FROM s WHERE v < 5000) INSERT INTO t SELECT 'x', v FROM "
                                     "s; DELETE FROM t WHERE name = 'x';"));
        const auto wal = std::filesystem::path(path_ + u"-wal");
        EXPECT_GT(std::filesystem::file_size(wal), 0u);
        ASSERT_TRUE(database.Vacuum()) << database.Error();
        ASSERT_TRUE(database.CheckpointTruncate()) << database.Error();
        EXPECT_EQ(std::filesystem::file_size(wal), 0u);
        database.CheckpointOnClose(true);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path_ + u"-wal")));
    EXPECT_EQ(fixtures::QueryNumber(path_, "SELECT COUNT(*) FROM t"), 1);
}

// 4096 'x' bytes carry no SQLite header. An exclusive Open fails at once, while a read-only Open
// succeeds and the fault shows only in IsIntact. Comparing the bytes afterwards shows that neither
// open wrote to the file.
TEST_F(SqliteDatabaseTest, RefusesWhatIsNoDatabase) {
    const std::u16string garbage = folder_.PathOf("garbage.sqlite");
    ASSERT_TRUE(fixtures::WriteFile(garbage, std::string(4096, 'x')));
    SqliteDatabase database;
    EXPECT_FALSE(database.Open(garbage, DatabaseOpen::Exclusive));
    EXPECT_NE(database.Error().find("not a database"), std::string::npos) << database.Error();
    ASSERT_TRUE(database.Open(garbage, DatabaseOpen::ReadOnly));
    std::string problems;
    EXPECT_FALSE(database.IsIntact(problems));
    EXPECT_NE(problems.find("not a database"), std::string::npos) << problems;
    EXPECT_EQ(fixtures::FileBytes(garbage), std::string(4096, 'x'));
}

} // namespace
} // namespace zc
