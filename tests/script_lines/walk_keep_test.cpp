// The walk's keep hooks: what it keeps stays, and so do the folders holding
// it; it decides by the exact paths the walk built from listed names and by
// the listing, which tells each file's last write. A file the disposal cleans
// inside stays likewise, whichever way the rule reaches it.
#include "common/tree_walk.h"
#include "tests/fakes/memory_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace zc {
namespace {

using Names = std::vector<std::string>;

// A file counts as new only when its last write is above kOld, so a write time of exactly 100 is
// old and swept, while kNew (200) is kept.
constexpr std::uint64_t kOld = 100;
constexpr std::uint64_t kNew = 200;

// Keeps files written after kOld and every folder named "kept".
class KeepNewFiles : public WalkKeep {
  public:
    // Records each path it is asked about, then keeps a file only when entry.lastWritten > kOld.
    bool KeepsFile(const FileName& path, const TreeEntry& entry) override {
        asked.emplace_back(path.begin(), path.end());
        return entry.lastWritten > kOld;
    }
    bool KeepsFolder(const FileName& path, const TreeEntry& entry) override {
        asked.emplace_back(path.begin(), path.end());
        // Matches the listed entry name exactly, so "Kept" or "kept2" would not be kept.
        return entry.name == u"kept";
    }
    // Every path the walk asked about, in walk order, for both files and folders.
    Names asked;
};

TEST(WalkKeep, KeptFilesAndFoldersStayWithTheFoldersHoldingThem) {
    testing::MemoryFiles files;
    for (const char* file : {"C:\\t\\old.log", "C:\\t\\new.log", "C:\\t\\a\\old.log", "C:\\t\\b\\new.log",
                             "C:\\t\\kept\\old.log", "C:\\t\\.dot\\old.log"}) {
        ASSERT_TRUE(files.AddFile(file));
        // Any file whose path contains "new" is written at kNew; every other file is written at
        // kOld.
        ASSERT_TRUE(
            files.SetTimes(file, {0, std::string(file).find("new") != std::string::npos ? kNew : kOld}));
    }
    const Names before = files.Paths();
    PlainDeletion deletion;
    KeepNewFiles keep;
    const std::optional<FileTree::Opened> top = files.Open(u"C:\\t", true);
    ASSERT_TRUE(top.has_value());
    const std::vector<FileMask> masks{FileMask(u"*.log")};
    const WalkResult result =
        SweepFiles({files, deletion, nullptr, nullptr, &keep}, *top, "C:\\t", {masks, true, true, true});
    files.Close(top->handle);

    EXPECT_EQ(result.outcome, WalkOutcome::Done);
    // old.log, a\old.log and .dot\old.log; new.log and b\new.log are newer than kOld, and
    // kept\old.log is never reached.
    EXPECT_EQ(result.removedFiles, 3);
    Names gone;
    const Names after = files.Paths();
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    // a and .dot go once emptied, b stays because it still holds new.log, and kept stays whole.
    EXPECT_EQ(gone, (Names{"C:\\t\\.dot", "C:\\t\\.dot\\old.log", "C:\\t\\a", "C:\\t\\a\\old.log",
                           "C:\\t\\old.log"}));
    std::sort(keep.asked.begin(), keep.asked.end());
    // The keep hook sees the exact "\\?\" paths the walk built, never the display path;
    // kept\old.log is missing here because a kept folder is not entered, and C:\t itself is never
    // asked about; sorting makes the check independent of listing order.
    EXPECT_EQ(keep.asked, (Names{"\\\\?\\C:\\t\\.dot", "\\\\?\\C:\\t\\.dot\\old.log", "\\\\?\\C:\\t\\a",
                                 "\\\\?\\C:\\t\\a\\old.log", "\\\\?\\C:\\t\\b", "\\\\?\\C:\\t\\b\\new.log",
                                 "\\\\?\\C:\\t\\kept", "\\\\?\\C:\\t\\new.log", "\\\\?\\C:\\t\\old.log"}));
    EXPECT_EQ(files.OpenHandles(), 0u);
}

// Cleans inside the files whose names begin with "Cookies".
class CleaningCookiesInside : public PlainDeletion {
  public:
    bool CleansInside(const FoundFile& file) override {
        claimed.push_back(file.path);
        // "\Cookies" also matches "Cookies-journal", so both files are claimed.
        return file.path.find("\\Cookies") != std::string::npos;
    }
    Names claimed;
};

TEST(WalkKeep, FilesCleanedInsideStayWithTheirFoldersWhicheverWayTheRuleReachesThem) {
    testing::MemoryFiles files;
    for (const char* file : {"C:\\p\\Network\\Cookies", "C:\\p\\Network\\Cookies-journal",
                             "C:\\p\\Network\\Other.tmp", "C:\\p\\top.tmp"}) {
        ASSERT_TRUE(files.AddFile(file));
    }
    CleaningCookiesInside disposal;
    const Walk walk{files, disposal};

    // The claimed file is handed to the disposal instead of being deleted, so removedFiles stays 0
    // yet the outcome is still Done.
    const WalkResult one = RemoveOneFile(walk, u"C:\\p\\Network\\Cookies", "C:\\p\\Network\\Cookies");
    EXPECT_EQ(one.outcome, WalkOutcome::Done);
    EXPECT_EQ(one.removedFiles, 0);
    // The disposal receives the display path rather than the "\\?\" form.
    EXPECT_EQ(disposal.claimed, Names{"C:\\p\\Network\\Cookies"});

    // In the tree walk only Other.tmp and top.tmp go, so removedFiles is 2.
    const WalkResult tree = RemoveTree(walk, u"C:\\p", "C:\\p", false);
    EXPECT_EQ(tree.outcome, WalkOutcome::Done);
    EXPECT_EQ(tree.removedFiles, 2);
    // Network and p stay because the claimed files still sit inside them.
    EXPECT_EQ(files.Paths(), (Names{"C:\\", "C:\\p", "C:\\p\\Network", "C:\\p\\Network\\Cookies",
                                    "C:\\p\\Network\\Cookies-journal"}));
    EXPECT_EQ(files.OpenHandles(), 0u);
}

} // namespace
} // namespace zc
