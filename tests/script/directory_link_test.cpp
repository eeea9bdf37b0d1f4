// Directory links inside trees given to RMR and to a recursive RML: the link's
// target is never touched; and names that path reading would change ("a.txt."
// beside "a.txt", a folder "x." beside a link "x") are removed by their own
// names. Wine cannot make links itself, so a setup step
// builds the trees with Linux symbolic links and names their folder in
// ZC_LINK_FIXTURE (a Linux path). Wine cannot remove such a link either; that
// the link itself goes is checked on the in-memory machine of the script line
// tests.
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/directory_search.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/system_tree.h"
#include "tests/script/file_tree.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zc {
namespace {

using Names = std::vector<std::string>;

class DirectoryLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* fixture = std::getenv("ZC_LINK_FIXTURE");
        ASSERT_NE(fixture, nullptr) << "run through ctest: the setup step makes the links";
        root_ = testing::WindowsPathOfUnixPath(fixture);
    }
    // <case>\tree\a.txt, <case>\tree\sub\b.txt, <case>\tree\sub\link -> <case>\target,
    // <case>\filelink -> <case>\tree\a.txt
    std::string Case(const char* name) const { return root_ + "\\" + name; }
    static Names TargetFiles(const std::string& folder) {
        return testing::Existing(folder, {"target\\keep.txt", "target\\inner\\deep.txt"});
    }

    std::string root_;
    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    CleanerScriptHost host_{core_};
};

TEST_F(DirectoryLinkTest, TheSetupMadeADirectoryLink) {
    const DWORD attributes = GetFileAttributesW(ToWide(Case("rmr") + "\\tree\\sub\\link").c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(TargetFiles(Case("rmr")), (Names{"target\\keep.txt", "target\\inner\\deep.txt"}));
}

TEST_F(DirectoryLinkTest, TreeDeleteRemovesTheLinkButNotWhatItLeadsTo) {
    testing::RecordingUserInterface ui;
    RunRuleScript(host_, ui, "R", "RMR " + Case("rmr") + "\\tree");
    EXPECT_EQ(TargetFiles(Case("rmr")), (Names{"target\\keep.txt", "target\\inner\\deep.txt"}));
    EXPECT_EQ(testing::Existing(Case("rmr"), {"tree\\a.txt", "tree\\sub\\b.txt"}), Names{});
}

TEST_F(DirectoryLinkTest, TreeDeleteOfALinkLeavesWhatItLeadsTo) {
    testing::RecordingUserInterface ui;
    RunRuleScript(host_, ui, "R", "RMR " + Case("top") + "\\tree\\sub\\link");
    EXPECT_EQ(TargetFiles(Case("top")), (Names{"target\\keep.txt", "target\\inner\\deep.txt"}));
}

TEST_F(DirectoryLinkTest, TreeDeleteOfALinkToAFileKeepsItAndReportsTheFileError) {
    // Wine shows a link to a file as the file; Windows as a link. Either way it stays.
    testing::RecordingUserInterface ui;
    RunRuleScript(host_, ui, "R", "RMR " + Case("top") + "\\filelink");
    EXPECT_EQ(ui.cleanupLog, "[ERROR]执行规则  R时，针对文件的处理发生了异常回调，此位于脚本行：1\r\n");
    EXPECT_EQ(testing::Existing(Case("top"), {"filelink", "tree\\a.txt"}),
              (Names{"filelink", "tree\\a.txt"}));
}

TEST_F(DirectoryLinkTest, RecursiveMaskDeleteDoesNotEnterTheLink) {
    testing::RecordingUserInterface ui;
    RunRuleScript(host_, ui, "R", "RML " + Case("rml") + "\\tree *.* True");
    EXPECT_EQ(TargetFiles(Case("rml")), (Names{"target\\keep.txt", "target\\inner\\deep.txt"}));
    EXPECT_EQ(testing::Existing(Case("rml"), {"tree\\a.txt", "tree\\sub\\b.txt", "tree\\sub\\link"}),
              Names{"tree\\sub\\link"});
}

TEST_F(DirectoryLinkTest, RemovingALinkLeavesPlainEntriesAlone) {
    ASSERT_TRUE(CreateOneDirectory(folder_ / "empty"));
    ASSERT_TRUE(WriteFileBytes(folder_ / "file.txt", "x"));
    FileTree& tree = SystemTree();
    EXPECT_FALSE(tree.RemoveLink(tree.FromText(folder_ / "empty")));
    EXPECT_FALSE(tree.RemoveLink(tree.FromText(folder_ / "file.txt")));
    EXPECT_TRUE(IsDirectory(folder_ / "empty"));
    EXPECT_TRUE(FileExists(folder_ / "file.txt"));
}

bool ExactEntryExists(const std::string& folder, const std::wstring& name) {
    const std::wstring path = L"\\\\?\\" + ToWide(folder) + L"\\" + name;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(DirectoryLinkTest, NamesThatPathReadingWouldChangeAreRemovedByTheirOwnNames) {
    // <twins>: a.txt, "a.txt.", b.log, "b.log ", x -> ..\target, "x.\in.txt"
    const std::string twins = Case("twins");
    testing::RecordingUserInterface ui;
    RunRuleScript(host_, ui, "R", "RML " + twins + " *.txt? False");
    EXPECT_FALSE(ExactEntryExists(twins, L"a.txt."));
    EXPECT_TRUE(ExactEntryExists(twins, L"a.txt"));

    // "b.log " does not end in ".log".
    RunRuleScript(host_, ui, "R", "RML " + twins + " *.log False");
    EXPECT_FALSE(ExactEntryExists(twins, L"b.log"));
    EXPECT_TRUE(ExactEntryExists(twins, L"b.log "));

    RunRuleScript(host_, ui, "R", "RML " + twins + " *.* True");
    EXPECT_FALSE(ExactEntryExists(twins, L"x.\\in.txt"));
    EXPECT_FALSE(ExactEntryExists(twins, L"a.txt"));
    EXPECT_FALSE(ExactEntryExists(twins, L"b.log "));
    EXPECT_EQ(TargetFiles(Case("twins\\..")), (Names{"target\\keep.txt", "target\\inner\\deep.txt"}));
    EXPECT_EQ(ui.cleanupLog, "");
}

} // namespace
} // namespace zc
