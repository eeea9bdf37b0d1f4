// The in-memory file system that tests and fuzzers use against the real
// directory search: the same tree in a temporary folder and in memory must
// give the same entries for every pattern.
#include "platform/directory_search.h"
#include "platform/file_system.h"
#include "tests/fakes/memory_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace zc::testing {
namespace {

// One text per entry, the name followed by "\" for a directory and "@" for a
// link, sorted by bytes.
std::vector<std::string> Described(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> described;
    for (const DirectoryEntry& entry : entries) {
        described.push_back(entry.name + (entry.isDirectory ? "\\" : "") + (entry.isLink ? "@" : ""));
    }
    std::sort(described.begin(), described.end());
    return described;
}

TEST(MemoryFilesAgreementTest, ListingsMatchTheDirectorySearch) {
    if (GetACP() != 936) {
        GTEST_SKIP() << "Wine creates the tree's Chinese names only under the ANSI code page 936";
    }
    TempFolder folder;
    MemoryFiles files;
    ASSERT_TRUE(files.AddDirectory(folder.Path()));
    const char* fileNames[] = {"a.txt",        "ab.txt",  "B.LOG",         "c.log",
                               "noext",        "x.y.z",   "\xD6\xD0.txt",  "\xD6\xD0\xCE\xC4",
                               "\xB1\x5C.txt", "trail. ", "sub\\inner.txt"};
    ASSERT_TRUE(CreateOneDirectory(folder / "sub"));
    ASSERT_TRUE(CreateOneDirectory(folder / "d.log"));
    ASSERT_TRUE(files.AddDirectory(folder / "d.log"));
    for (const char* name : fileNames) {
        ASSERT_TRUE(WriteFileBytes(folder / name, "")) << name;
        ASSERT_TRUE(files.AddFile(folder / name)) << name;
    }

    const char* patterns[] = {
        "*",
        "*.*",
        "*.log",
        "*.LOG",
        "?.txt",
        "A*",
        "x.*",
        "*.z",
        "*y*",
        "\xD6\xD0*",
        "\xD6\xD0.TXT",
        "\xB1\x5C*",
        "noext",
        "NOEXT. ",
        "trail",
        "trail.",
        "trail ",
        "missing*",
        "missing",
        "d.log",
        "sub\\..\\a*",
        "sub/inner.txt",
        "sub//*",
        "sub\\*",
        ".\\sub\\.\\*",
        "*\\inner.txt",
        "sub\\",
        "sub\\*\\",
        "s?b\\*",
        "??",
        "?",
        "sub..\\*",
        "sub.\\*",
        "noext..",
        "*.log ",
        "*\xD6",
        // Left out: Wine reads "*." and "*. " as "*", where Windows lists only the names without a dot.
        // Left out: Wine reads the "?" of "a?.txt" as exactly one character, where Windows lets a "?" before
        // a dot match nothing too and so also lists "a.txt".
        // Left out: Wine reads "\xD6?" (a lead byte before a byte that cannot follow it) as "?"; MemoryFiles
        // refuses such a path.
    };
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(Described(files.ListMatches(folder / pattern)), Described(ListMatches(folder / pattern)));
    }
}

} // namespace
} // namespace zc::testing
