// RML's worker on real files: masks, recursion, dot-named folders and
// read-only files.
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/pattern_delete.h"
#include "cleaner/script/script_interpreter.h"
#include "tests/script/file_tree.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using Names = std::vector<std::string>;

// The directory admitted by the deletion guard of a cleaner in another folder.
int DeleteMatching(const std::string& directory, const std::string& mask, bool recurse, int count = 0) {
    // The cleaner is placed in a folder apart from the temporary tree, so the tree is never the
    // program's own folder that the guard keeps whole.
    const CleanerCore core("C:\\zc-elsewhere");
    CleanerScriptHost host(core);
    // Recursion asks the guard for the whole tree and non-recursion for the folder's own files; if
    // admission fails, the test records a failure and gets -1.
    const std::optional<AdmittedPath> admitted =
        DeletionGuard::Admit(directory, recurse ? DeletionScope::FilesInTree : DeletionScope::FilesIn);
    EXPECT_TRUE(admitted) << directory;
    // The count passed in is a running total that the files removed are added to, so a call that
    // removes nothing gives back exactly what it was handed.
    return admitted ? DeleteMatchingFiles(host, *admitted, mask, recurse, count) : -1;
}

void BuildTree(const std::string& root) {
    // x.log is a folder whose name matches *.log, and .cache and .hid are dot-named folders, so a
    // mask or a descent that reaches the wrong entry shows in what remains.
    testing::MakeTree(root, {"a.log", "b.LOG", "a.txt", "x.log\\inner.txt", "sub\\c.log", "sub\\deep\\d.log",
                             "sub\\keep.txt", ".cache\\e.log", "sub\\.hid\\f.log"});
}

Names Remaining(const std::string& root) {
    // Eleven names, including the folders x.log and sub\deep, so an untouched tree gives a list of
    // size 11.
    return testing::Existing(root, {"a.log", "b.LOG", "a.txt", "x.log", "x.log\\inner.txt", "sub\\c.log",
                                    "sub\\deep\\d.log", "sub\\keep.txt", ".cache\\e.log", "sub\\.hid\\f.log",
                                    "sub\\deep"});
}

TEST(PatternDeleteTest, DeletesMatchingFilesWithAndWithoutRecursion) {
    const struct {
        const char* mask;
        bool recurse;
        bool finalBackslash;
        int count;
        Names remaining;
    } cases[] = {
        {"*.log",
         false,
         false,
         2,
         {"a.txt", "x.log", "x.log\\inner.txt", "sub\\c.log", "sub\\deep\\d.log", "sub\\keep.txt",
          ".cache\\e.log", "sub\\.hid\\f.log", "sub\\deep"}},
        {"*.log",
         true,
         true,
         4,
         {"a.txt", "x.log", "x.log\\inner.txt", "sub\\keep.txt", ".cache\\e.log", "sub\\.hid\\f.log",
          "sub\\deep"}},
        {"*.*", true, false, 7, {"x.log", ".cache\\e.log", "sub\\.hid\\f.log", "sub\\deep"}},
        {"?.txt",
         false,
         false,
         1,
         {"a.log", "b.LOG", "x.log", "x.log\\inner.txt", "sub\\c.log", "sub\\deep\\d.log", "sub\\keep.txt",
          ".cache\\e.log", "sub\\.hid\\f.log", "sub\\deep"}},
    };
    for (const auto& c : cases) {
        testing::TempFolder folder;
        BuildTree(folder.Path());
        // A directory with a final backslash must give the same result as one without it.
        const std::string directory = c.finalBackslash ? folder.Path() + "\\" : folder.Path();
        EXPECT_EQ(DeleteMatching(directory, c.mask, c.recurse), c.count) << c.mask;
        EXPECT_EQ(Remaining(folder.Path()), c.remaining) << c.mask << " recurse " << c.recurse;
    }
}

TEST(PatternDeleteTest, WrongMasksDeleteNothingAndAreReported) {
    testing::TempFolder folder;
    BuildTree(folder.Path());
    const CleanerCore core("C:\\zc-elsewhere");
    CleanerScriptHost host(core);
    // Each mask is tried both through an RML line and through the worker directly; none removes
    // anything, the log stays empty, and a timed message is shown instead.
    for (const std::string mask : {"*", "log", "", "sub\\*.log", "..\\*.*", "sub/*.log"}) {
        testing::RecordingUserInterface ui;
        RunRuleScript(host, ui, "R", "RML " + folder.Path() + " " + mask + " True");
        // The count of 3 comes back unchanged, so a wrong mask adds nothing to the total.
        EXPECT_EQ(DeleteMatching(folder.Path(), mask, true, 3), 3) << mask;
        EXPECT_EQ(ui.cleanupLog, "") << mask;
        EXPECT_EQ(ui.timedMessages,
                  (testing::Messages{{"扩展名有错,请返回检查,格式请看参数说明", "友情提醒"}}))
            << mask;
        EXPECT_EQ(Remaining(folder.Path()).size(), 11u) << mask;
    }
}

TEST(PatternDeleteTest, ReadOnlyFilesStayAndAreNotCounted) {
    testing::TempFolder folder;
    BuildTree(folder.Path());
    testing::SetReadOnly(folder / "a.log", true);
    // Only b.LOG is removed and counted; the read-only a.log is neither removed nor counted.
    EXPECT_EQ(DeleteMatching(folder.Path(), "*.log", false), 1);
    EXPECT_TRUE(FileExists(folder / "a.log"));
    EXPECT_FALSE(FileExists(folder / "b.LOG"));
    testing::SetReadOnly(folder / "a.log", false);
}

TEST(PatternDeleteTest, AMissingDirectoryGivesBackTheCount) {
    testing::TempFolder folder;
    BuildTree(folder.Path());
    // A missing directory and a mask that matches nothing both return the count they were given.
    EXPECT_EQ(DeleteMatching(folder / "nothing", "*.log", true, 5), 5);
    EXPECT_EQ(DeleteMatching(folder.Path(), "*.none", true, 5), 5);
    EXPECT_EQ(Remaining(folder.Path()).size(), 11u);
}

} // namespace
} // namespace zc
