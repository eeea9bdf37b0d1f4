/*
 * Tests MemoryFiles through its path-based calls: each test builds a tree with AddFile,
 * AddDirectory and AddLink, makes one call such as DeleteOneFile, ListMatches, ResolveDirectory or
 * IsLink, and checks the answer against the Paths() snapshot and the Removals() log. Table-driven
 * tests mark a call that must be refused with an empty expected string. Those refusals are also
 * checked to leave Paths() unchanged and Removals() empty. Most tables rebuild a fresh tree for
 * each case, so one case's removal cannot hide another's. LinkTree shares one tree across the
 * cases of a test, so there the case order matters.
 */
#include "tests/fakes/memory_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zc::testing {
namespace {

using Kind = Removal::Kind;
using Operation = bool (MemoryFiles::*)(const std::string&);

// Keeps the listing's order, so comparisons also check that "." and ".." come first and the rest
// follow in case-insensitive order.
std::vector<std::string> Names(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// A linear search, enough for the few dozen paths these trees hold.
bool Contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Each path goes to DeleteOneFile on a fresh tree; removed is the file that
// must go, "" when the call must be refused.
TEST(MemoryFilesTest, PathsResolveLikeWindows) {
    // An empty removed means DeleteOneFile must return false and touch nothing.
    struct Case {
        std::string path;
        std::string removed;
    };
    // Worked examples: "C:\..\..\top.txt" stops at the drive root; "a.txt. . ." loses its trailing
    // dots and spaces as a last part; "sub \b.txt" fails because a part before the last loses only
    // one dot, never a space; "a.txt\." drops the "." before the trailing-separator rule applies;
    // "C:\work" fails because DeleteOneFile never removes a directory; "\\?\" forms succeed only
    // when nothing needs resolving.
    const Case cases[] = {
        {"C:\\work\\a.txt", "C:\\work\\a.txt"},
        {"c:/WORK/A.TXT", "C:\\work\\a.txt"},
        {"C:\\\\work//\\a.txt", "C:\\work\\a.txt"},
        {"C:\\work\\.\\sub\\..\\a.txt", "C:\\work\\a.txt"},
        {"C:\\..\\..\\top.txt", "C:\\top.txt"},
        {"a.txt", "C:\\work\\a.txt"},
        {".\\sub\\b.txt", "C:\\work\\sub\\b.txt"},
        {"..\\top.txt", "C:\\top.txt"},
        {"\\top.txt", "C:\\top.txt"},
        {"/work/sub/b.txt", "C:\\work\\sub\\b.txt"},
        {"C:\\work\\a.txt. . .", "C:\\work\\a.txt"},
        {"C:\\work\\sub.\\b.txt", "C:\\work\\sub\\b.txt"},
        {"C:\\work\\a.txt\\.", "C:\\work\\a.txt"},
        {"D:\\d.txt", "D:\\d.txt"},
        {"C:\\work\\sub \\b.txt", ""},
        {"C:\\work\\a.txt\\", ""},
        {"C:a.txt", ""},
        {"\\\\server\\share\\a.txt", ""},
        {"\\\\?\\C:\\work\\a.txt", "C:\\work\\a.txt"},
        {"\\\\?\\c:\\WORK\\A.TXT", "C:\\work\\a.txt"},
        {"\\\\?\\C:\\work\\.\\a.txt", ""},
        {"\\\\?\\C:\\work\\\\a.txt", ""},
        {"\\\\?\\C:\\work\\sub\\..\\a.txt", ""},
        {"\\\\?\\C:\\work\\a.txt.", ""},
        {"\\\\?\\C:/work/a.txt", ""},
        {"\\\\?\\UNC\\server\\share\\a.txt", ""},
        {"C:\\work\\a.txt:stream", ""},
        {"C:\\work\\a.t\x01xt", ""},
        {"C:\\work\\a<.txt", ""},
        {"", ""},
        {"E:\\d.txt", ""},
        {"C:\\work", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh tree per case, so each case sees all four files.
        MemoryFiles files;
        ASSERT_TRUE(files.AddFile("C:\\work\\a.txt"));
        ASSERT_TRUE(files.AddFile("C:\\work\\sub\\b.txt"));
        ASSERT_TRUE(files.AddFile("C:\\top.txt"));
        ASSERT_TRUE(files.AddFile("D:\\d.txt"));
        // Snapshot used to prove that a refused call changed nothing.
        const std::vector<std::string> before = files.Paths();

        const bool deleted = files.DeleteOneFile(c.path);

        if (c.removed.empty()) {
            EXPECT_FALSE(deleted);
            EXPECT_EQ(files.Paths(), before);
            EXPECT_TRUE(files.Removals().empty());
        } else {
            ASSERT_TRUE(deleted);
            ASSERT_EQ(files.Removals().size(), 1u);
            // requested keeps the caller's text as passed, not the canonical form.
            EXPECT_EQ(files.Removals()[0].requested, c.path);
            EXPECT_EQ(files.Removals()[0].removed, c.removed);
            // None of these paths cross a link, so the list must stay empty.
            EXPECT_TRUE(files.Removals()[0].linksCrossed.empty());
            EXPECT_FALSE(Contains(files.Paths(), c.removed));
            // Exactly one path fewer: a file has no children that could go with it.
            EXPECT_EQ(files.Paths().size(), before.size() - 1);
        }
    }
}

TEST(MemoryFilesTest, RelativePathsStartAtTheCurrentDirectory) {
    MemoryFiles files;
    ASSERT_TRUE(files.AddFile("D:\\deep\\er\\f.txt"));
    // The "." part and the trailing separator resolve away, leaving D:\deep\er as the current
    // directory.
    ASSERT_TRUE(files.SetCurrentDirectory("d:/deep/./er/"));
    // Both refusals must leave the current directory at D:\deep\er, which the listings below
    // depend on.
    EXPECT_FALSE(files.SetCurrentDirectory("relative"));
    EXPECT_FALSE(files.SetCurrentDirectory("D:relative"));

    EXPECT_EQ(Names(files.ListMatches("*.txt")), std::vector<std::string>{"f.txt"});
    // ".." goes up to D:\deep, and a last part without wildcards yields the entry of that name.
    EXPECT_EQ(Names(files.ListMatches("..\\er")), std::vector<std::string>{"er"});
    // A leading separator names the root of the current directory's drive, D: here, not C:.
    EXPECT_EQ(Names(files.ListMatches("\\deep")), std::vector<std::string>{"deep"});
}

TEST(MemoryFilesTest, SetUpRefusesWhatCannotExist) {
    MemoryFiles files;
    ASSERT_TRUE(files.AddFile("C:\\dir\\f.txt"));
    // Adding an existing directory again succeeds, even when the case of its name differs.
    EXPECT_TRUE(files.AddDirectory("C:\\DIR"));
    // Names compare without regard to ASCII case, so this collides with f.txt.
    EXPECT_FALSE(files.AddFile("C:\\dir\\F.TXT"));
    EXPECT_FALSE(files.AddDirectory("C:\\dir\\f.txt"));
    // The file f.txt stands where a parent directory would have to be.
    EXPECT_FALSE(files.AddFile("C:\\dir\\f.txt\\g.txt"));
    EXPECT_FALSE(files.AddFile("C:\\dir\\g.txt\\"));
    EXPECT_FALSE(files.AddFile("C:\\dir\\*.txt"));
    // AddLink refuses because a directory already exists at that path.
    EXPECT_FALSE(files.AddLink("C:\\dir", "C:\\elsewhere"));
    ASSERT_TRUE(files.AddLink("C:\\dangling", "C:\\gone"));
    // A dangling link in the way cannot be walked through to create the parent.
    EXPECT_FALSE(files.AddFile("C:\\dangling\\f.txt"));
    // The trailing ". " is trimmed from a last part, so the entry is stored as "trailing".
    EXPECT_TRUE(files.AddFile("C:\\dir\\trailing. "));

    // Paths() includes the drive root and the link itself, but not the link's missing target.
    EXPECT_EQ(files.Paths(), (std::vector<std::string>{"C:\\", "C:\\dangling", "C:\\dir", "C:\\dir\\f.txt",
                                                       "C:\\dir\\trailing"}));
}

TEST(MemoryFilesTest, ListingsMatchWildcardsLikeTheDirectorySearch) {
    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    };
    // "B.LOG" sorting between "ab.txt" and "c.log" shows the case-insensitive order. "*." matches
    // only names without an extension, and "*. " matches the same because a wildcard part loses
    // its trailing spaces. "\xD6?" and "*\xD6" are invalid: "?" is below 0x40, so it is no valid
    // second byte, and the second pattern ends in a lead byte.
    const Case cases[] = {
        {"*",
         {".", "..", "a.txt", "ab.txt", "B.LOG", "c.log", "d.log", "lnk", "noext", "x.y.z", "\xD6\xD0.txt",
          "\xD6\xD0\xCE\xC4"}},
        {"*.*",
         {".", "..", "a.txt", "ab.txt", "B.LOG", "c.log", "d.log", "lnk", "noext", "x.y.z", "\xD6\xD0.txt",
          "\xD6\xD0\xCE\xC4"}},
        {"*.log", {"B.LOG", "c.log", "d.log"}},
        {"*.LOG", {"B.LOG", "c.log", "d.log"}},
        {"a?.txt", {"a.txt", "ab.txt"}},
        {"?.txt", {"a.txt", "\xD6\xD0.txt"}},
        {"??", {"..", "\xD6\xD0\xCE\xC4"}},
        {"*.", {".", "..", "lnk", "noext", "\xD6\xD0\xCE\xC4"}},
        {"*. ", {".", "..", "lnk", "noext", "\xD6\xD0\xCE\xC4"}},
        {"*.log  ", {"B.LOG", "c.log", "d.log"}},
        {"A*", {"a.txt", "ab.txt"}},
        {"x.*", {"x.y.z"}},
        {"*.z", {"x.y.z"}},
        {"*y*", {"x.y.z"}},
        {"\xD6\xD0*", {"\xD6\xD0.txt", "\xD6\xD0\xCE\xC4"}},
        {"\xD6?", {}},
        {"NOEXT", {"noext"}},
        {"noext. ", {"noext"}},
        {"missing*", {}},
        {"missing", {}},
        {"*\xD6", {}},
    };
    // One tree serves every case because listings change nothing.
    MemoryFiles files;
    for (const char* name :
         {"a.txt", "ab.txt", "B.LOG", "c.log", "noext", "x.y.z", "\xD6\xD0.txt", "\xD6\xD0\xCE\xC4"}) {
        ASSERT_TRUE(files.AddFile(std::string("C:\\w\\") + name));
    }
    ASSERT_TRUE(files.AddDirectory("C:\\w\\d.log"));
    ASSERT_TRUE(files.AddLink("C:\\w\\lnk", "C:\\elsewhere"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Names(files.ListMatches("C:\\w\\" + c.pattern)), c.names);
        // AnythingMatches must agree with ListMatches on every pattern.
        EXPECT_EQ(files.AnythingMatches("C:\\w\\" + c.pattern), !c.names.empty());
    }
}

TEST(MemoryFilesTest, ListingsTellDirectoriesLinksAndFilesApart) {
    MemoryFiles files;
    ASSERT_TRUE(files.AddFile("C:\\w\\file"));
    ASSERT_TRUE(files.AddDirectory("C:\\w\\dir"));
    ASSERT_TRUE(files.AddLink("C:\\w\\link", "C:\\w\\dir"));

    const std::vector<DirectoryEntry> entries = files.ListMatches("C:\\w\\*");
    ASSERT_EQ(Names(entries), (std::vector<std::string>{".", "..", "dir", "file", "link"}));
    // "." and ".." report as directories. The junction reports as both a directory and a link.
    const bool directory[] = {true, true, true, false, true};
    const bool link[] = {false, false, false, false, true};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        EXPECT_EQ(entries[i].isDirectory, directory[i]);
        EXPECT_EQ(entries[i].isLink, link[i]);
    }
}

TEST(MemoryFilesTest, ListingsOutsideTheLastPartOrEndingInASeparatorFindNothing) {
    MemoryFiles files;
    ASSERT_TRUE(files.AddFile("C:\\w\\sub\\f.txt"));
    // Refused forms: wildcards in a part before the last, patterns ending in a separator (the root
    // "C:\" included), the unsupported drive-relative "C:" and "C:*", and a listing under a file.
    const char* patterns[] = {
        "C:\\w\\*\\f.txt",     "C:\\w\\s?b\\*", "C:\\w\\sub\\", "C:\\w\\sub\\*\\", "C:\\", "C:", "C:*",
        "C:\\w\\sub\\f.txt\\*"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        EXPECT_TRUE(files.ListMatches(pattern).empty());
    }
    // A drive root lists no "." or "..".
    EXPECT_EQ(Names(files.ListMatches("C:\\*")), std::vector<std::string>{"w"});
}

TEST(MemoryFilesTest, DoubleByteCharactersAreWholeUnits) {
    MemoryFiles files;
    // 0xB0 0x61 and 0xB0 0x41 are two different characters; 0xB1 0x5C holds
    // the byte of "\" as its second byte.
    ASSERT_TRUE(files.AddFile("C:\\w\\\xB0\x61.txt"));
    ASSERT_TRUE(files.AddFile("C:\\w\\\xB1\x5C.txt"));
    ASSERT_TRUE(files.AddFile("C:\\w\\sub\\b.txt"));

    // A second byte never folds, so this is a different name and nothing matches.
    EXPECT_TRUE(files.ListMatches("C:\\w\\\xB0\x41.txt").empty());
    // The ASCII ".TXT" still folds to match ".txt".
    EXPECT_EQ(Names(files.ListMatches("C:\\w\\\xB0\x61.TXT")), std::vector<std::string>{"\xB0\x61.txt"});
    // The double-byte character ends before the "*", so the pattern is not cut at the byte that
    // looks like a separator.
    EXPECT_EQ(Names(files.ListMatches("C:\\w\\\xB1\x5C*")), std::vector<std::string>{"\xB1\x5C.txt"});
    EXPECT_TRUE(Contains(files.Paths(), "C:\\w\\\xB1\x5C.txt"));

    // A lead byte swallows the separator after it, so this path never names
    // C:\w\sub\b.txt; a lead byte that ends the path makes it invalid.
    EXPECT_FALSE(files.DeleteOneFile("C:\\w\\sub\\\xD6\\b.txt"));
    // A lead byte as the last byte has no second byte, so the path is invalid.
    EXPECT_FALSE(files.DeleteOneFile("C:\\w\\sub\\b.txt\xD6"));
    EXPECT_FALSE(files.RemoveEmptyDirectory("C:\\w\\sub\\\xD6"));
    // The pattern ends in a lead byte, so it is invalid rather than a wildcard listing.
    EXPECT_TRUE(files.ListMatches("C:\\w\\sub\\*\xD6").empty());
    // A lead byte before a byte that cannot end a double-byte character
    // ("*" here) makes the path invalid rather than a wildcard.
    EXPECT_TRUE(files.ListMatches("C:\\w\\\xB1*").empty());
    // "/" is below 0x40, so it cannot be a second byte, and the path fails instead of being split
    // there.
    EXPECT_FALSE(files.DeleteOneFile("C:\\w\\sub\\\xB1/b.txt"));
    // None of the refused calls above may have removed anything.
    EXPECT_TRUE(files.Removals().empty());

    // The file whose second byte looks like a separator is still removable by its full name.
    EXPECT_TRUE(files.DeleteOneFile("C:\\w\\\xB1\x5C.txt"));
    EXPECT_FALSE(Contains(files.Paths(), "C:\\w\\\xB1\x5C.txt"));
}

// A link to a directory, a link to that link (its target written with "/" and other casing), a
// dangling link, a self-link and a link to a file. Each test shares this one tree across its
// cases.
class LinkTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(files.AddFile("C:\\data\\keep.txt"));
        ASSERT_TRUE(files.AddFile("C:\\data\\inner\\f.txt"));
        ASSERT_TRUE(files.AddFile("C:\\w\\f.txt"));
        ASSERT_TRUE(files.AddLink("C:\\w\\lnk", "C:\\data"));
        ASSERT_TRUE(files.AddLink("C:\\w\\lnk2", "c:/w/LNK"));
        ASSERT_TRUE(files.AddLink("C:\\w\\dangling", "C:\\gone"));
        ASSERT_TRUE(files.AddLink("C:\\w\\loop", "C:\\w\\loop"));
        ASSERT_TRUE(files.AddLink("C:\\w\\tofile", "C:\\w\\f.txt"));
    }
    MemoryFiles files;
};

TEST_F(LinkTree, LinksBeforeTheLastPartAreFollowedAndRecorded) {
    struct Case {
        std::string path;
        std::string removed;
        std::vector<std::string> links;
    };
    // The second case records both links in the order they were crossed. ".." is resolved on the
    // text before any link is followed, so "lnk\.." is C:\w and crosses nothing. The dangling,
    // self-referring and file-targeting links lead to no directory.
    const Case cases[] = {
        {"C:\\w\\lnk\\keep.txt", "C:\\data\\keep.txt", {"C:\\w\\lnk"}},
        {"C:\\w\\LNK2\\inner\\f.txt", "C:\\data\\inner\\f.txt", {"C:\\w\\lnk2", "C:\\w\\lnk"}},
        {"C:\\w\\lnk\\..\\f.txt", "C:\\w\\f.txt", {}},
        {"C:\\w\\dangling\\keep.txt", "", {}},
        {"C:\\w\\loop\\keep.txt", "", {}},
        {"C:\\w\\tofile\\keep.txt", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Removals accumulate across cases on this shared tree, so only the newest entry is
        // checked.
        const size_t before = files.Removals().size();
        const bool deleted = files.DeleteOneFile(c.path);
        EXPECT_EQ(deleted, !c.removed.empty());
        if (deleted) {
            ASSERT_EQ(files.Removals().size(), before + 1);
            EXPECT_EQ(files.Removals().back().removed, c.removed);
            EXPECT_EQ(files.Removals().back().linksCrossed, c.links);
            EXPECT_EQ(files.Removals().back().kind, Kind::File);
        }
    }
    // The cases above removed keep.txt and inner\f.txt, so only the now-empty inner is left beside
    // "." and "..".
    EXPECT_EQ(Names(files.ListMatches("C:\\w\\lnk\\*")), (std::vector<std::string>{".", "..", "inner"}));
    EXPECT_TRUE(files.ListMatches("C:\\w\\dangling\\*").empty());
    EXPECT_TRUE(files.ListMatches("C:\\w\\loop\\*").empty());
}

TEST_F(LinkTree, ADirectoryResolvesThroughEveryLink) {
    struct Case {
        std::string path;
        std::string canonical; // "" when no directory is there
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"C:\\w\\lnk", "C:\\data", {"C:\\w\\lnk"}},
        {"C:\\w\\LNK2\\inner\\", "C:\\data\\inner", {"C:\\w\\lnk2", "C:\\w\\lnk"}},
        {"c:/", "C:\\", {}},
        {"C:\\w", "C:\\w", {}},
        {"C:\\w\\f.txt", "", {}},
        {"C:\\w\\dangling", "", {}},
        {"C:\\w\\tofile", "", {}},
        {"E:\\", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<Resolution> resolved = files.ResolveDirectory(c.path);
        ASSERT_EQ(resolved.has_value(), !c.canonical.empty());
        if (resolved) {
            EXPECT_EQ(resolved->canonical, c.canonical);
            EXPECT_EQ(resolved->linksCrossed, c.links);
        }
    }
}

TEST_F(LinkTree, TheLastPartIsNeverFollowed) {
    // The last part is never followed, so a trailing separator still leaves it as a link.
    EXPECT_TRUE(files.IsLink("C:\\w\\lnk"));
    EXPECT_TRUE(files.IsLink("C:\\w\\lnk\\"));
    EXPECT_TRUE(files.IsLink("C:\\w\\dangling"));
    // ".." is applied to the text first, so lnk2 is never crossed and the path names loop itself.
    EXPECT_TRUE(files.IsLink("C:\\w\\lnk2\\..\\loop"));
    // inner is a plain directory reached through a link, not a link.
    EXPECT_FALSE(files.IsLink("C:\\w\\lnk\\inner"));
    // Without wildcards, the last part names the link itself, not its contents.
    EXPECT_EQ(Names(files.ListMatches("C:\\w\\lnk")), std::vector<std::string>{"lnk"});

    // RemoveEmptyDirectory removes the link itself even though its target is not empty.
    ASSERT_TRUE(files.RemoveEmptyDirectory("C:\\w\\lnk"));
    // lnk2 now points at a removed link, but the link itself can still be removed.
    ASSERT_TRUE(files.RemoveLink("C:\\w\\lnk2"));
    EXPECT_TRUE(Contains(files.Paths(), "C:\\data\\keep.txt"));
    EXPECT_TRUE(Contains(files.Paths(), "C:\\data\\inner\\f.txt"));
    ASSERT_EQ(files.Removals().size(), 2u);
    EXPECT_EQ(files.Removals()[0].removed, "C:\\w\\lnk");
    EXPECT_EQ(files.Removals()[0].kind, Kind::Link);
    EXPECT_EQ(files.Removals()[1].removed, "C:\\w\\lnk2");
    EXPECT_EQ(files.Removals()[1].kind, Kind::Link);
}

// Every operation on every kind of entry: removed is what must go, "" when
// the call must be refused and change nothing.
TEST(MemoryFilesTest, EachOperationRemovesOnlyWhatItMay) {
    struct Case {
        const char* operationName;
        // A member pointer lets one table drive three methods that share one signature.
        Operation operation;
        std::string path;
        std::string removed;
        Kind kind;
    };
    const Operation deleteFile = &MemoryFiles::DeleteOneFile;
    const Operation removeDirectory = &MemoryFiles::RemoveEmptyDirectory;
    const Operation removeLink = &MemoryFiles::RemoveLink;
    // Kind is only checked on success. "D:\x\.." resolves on the text to the drive root, even
    // though x does not exist, and a root is never removed. Wildcards are refused by DeleteOneFile
    // and RemoveEmptyDirectory alike.
    const Case cases[] = {
        {"DeleteOneFile", deleteFile, "C:\\w\\file.txt", "C:\\w\\file.txt", Kind::File},
        {"DeleteOneFile", deleteFile, "C:\\w\\readonly.txt", "", Kind::File},
        {"DeleteOneFile", deleteFile, "C:\\w\\empty", "", Kind::File},
        {"DeleteOneFile", deleteFile, "C:\\w\\link", "", Kind::File},
        {"DeleteOneFile", deleteFile, "C:\\w\\missing.txt", "", Kind::File},
        {"DeleteOneFile", deleteFile, "C:\\w\\*.txt", "", Kind::File},
        {"DeleteOneFile", deleteFile, "C:\\w\\file.tx?", "", Kind::File},
        {"RemoveEmptyDirectory", removeDirectory, "C:\\w\\empty", "C:\\w\\empty", Kind::Directory},
        {"RemoveEmptyDirectory", removeDirectory, "C:\\w\\empty\\", "C:\\w\\empty", Kind::Directory},
        {"RemoveEmptyDirectory", removeDirectory, "C:\\w\\link", "C:\\w\\link", Kind::Link},
        {"RemoveEmptyDirectory", removeDirectory, "C:\\w\\full", "", Kind::Directory},
        {"RemoveEmptyDirectory", removeDirectory, "C:\\w\\file.txt", "", Kind::Directory},
        {"RemoveEmptyDirectory", removeDirectory, "D:\\", "", Kind::Directory},
        {"RemoveEmptyDirectory", removeDirectory, "D:\\x\\..", "", Kind::Directory},
        {"RemoveEmptyDirectory", removeDirectory, "C:\\w\\e*", "", Kind::Directory},
        {"RemoveLink", removeLink, "C:\\w\\link", "C:\\w\\link", Kind::Link},
        {"RemoveLink", removeLink, "C:\\w\\empty", "", Kind::Link},
        {"RemoveLink", removeLink, "C:\\w\\file.txt", "", Kind::Link},
        {"RemoveLink", removeLink, "C:\\w\\missing", "", Kind::Link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operationName) + " " + c.path);
        MemoryFiles files;
        ASSERT_TRUE(files.AddFile("C:\\w\\file.txt"));
        ASSERT_TRUE(files.AddFile("C:\\w\\readonly.txt", true));
        ASSERT_TRUE(files.AddDirectory("C:\\w\\empty"));
        ASSERT_TRUE(files.AddFile("C:\\w\\full\\f.txt"));
        ASSERT_TRUE(files.AddLink("C:\\w\\link", "C:\\w\\full"));
        // Creates drive D so that its root exists for the root cases.
        ASSERT_TRUE(files.AddDirectory("D:\\"));
        const std::vector<std::string> before = files.Paths();

        const bool done = (files.*c.operation)(c.path);

        if (c.removed.empty()) {
            EXPECT_FALSE(done);
            EXPECT_EQ(files.Paths(), before);
            EXPECT_TRUE(files.Removals().empty());
            continue;
        }
        ASSERT_TRUE(done);
        ASSERT_EQ(files.Removals().size(), 1u);
        const Removal& removal = files.Removals()[0];
        EXPECT_EQ(removal.requested, c.path);
        EXPECT_EQ(removal.removed, c.removed);
        EXPECT_EQ(removal.kind, c.kind);
        EXPECT_TRUE(removal.linksCrossed.empty());
        // Only the removed path may disappear; in particular, the link's target C:\w\full must
        // survive.
        std::vector<std::string> expected = before;
        expected.erase(std::find(expected.begin(), expected.end(), c.removed));
        EXPECT_EQ(files.Paths(), expected);
    }
}

} // namespace
} // namespace zc::testing

namespace zc::testing {
namespace {

TEST(MemoryFilesTest, ShortNamesReachEntriesAndMatchListingsButListingsYieldLongNames) {
    MemoryFiles files;
    for (const char* file :
         {"C:\\d\\report.docx", "C:\\d\\reporting.docx", "C:\\d\\b.doc", "C:\\d\\page.html",
          "C:\\d\\My Files\\m.txt", "C:\\d\\.hidden", "C:\\Program Files\\a.exe"}) {
        ASSERT_TRUE(files.AddFile(file)) << file;
    }
    // Collects names in listing order, as Names does.
    const auto names = [&](const std::string& pattern) {
        std::vector<std::string> found;
        for (const DirectoryEntry& entry : files.ListMatches(pattern)) {
            found.push_back(entry.name);
        }
        return found;
    };
    // report.docx and reporting.docx match "*.doc" only through their short names, yet the listing
    // yields the long names.
    EXPECT_EQ(names("C:\\d\\*.doc"), (std::vector<std::string>{"b.doc", "report.docx", "reporting.docx"}));
    EXPECT_EQ(names("C:\\d\\*.htm"), std::vector<std::string>{"page.html"});
    EXPECT_EQ(names("C:\\d\\REPORT~1.DOC"), std::vector<std::string>{"report.docx"});
    // The second long name beginning "report" gets the "~2" short name.
    EXPECT_EQ(names("C:\\d\\REPORT~2.DOC"), std::vector<std::string>{"reporting.docx"});
    // The leading dot is dropped when the short name is made.
    EXPECT_EQ(names("C:\\d\\HIDDEN~1"), std::vector<std::string>{".hidden"});
    // b.doc is already a valid 8.3 name, so it has no "~1" name to match.
    EXPECT_EQ(names("C:\\d\\b~1.doc"), std::vector<std::string>{});
    // FolderIdentity returns the long canonical path in upper case, reached here through a
    // lower-case short name.
    EXPECT_EQ(files.FolderIdentity("c:\\progra~1\\"), "C:\\PROGRAM FILES");
    EXPECT_EQ(files.FolderIdentity("C:\\d\\MYFILE~1"), "C:\\D\\MY FILES");
    // A file is no directory, so its identity is empty.
    EXPECT_EQ(files.FolderIdentity("C:\\d\\b.doc"), "");
    EXPECT_TRUE(files.DeleteOneFile("C:\\d\\myfile~1\\m.txt"));
    // The Removal records the canonical long path, even when the request used a short name.
    EXPECT_EQ(files.Removals().back().removed, "C:\\d\\My Files\\m.txt");
}

} // namespace
} // namespace zc::testing
