// The deletion walk on real files under Wine: the program's own folder inside
// a swept tree stays whole.
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "common/tree_walk.h"
#include "platform/system_tree.h"
#include "platform/gbk.h"
#include "tests/script/file_tree.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using Names = std::vector<std::string>;

class HandleWalkTest : public ::testing::Test {
  protected:
    std::string Run(const std::string& program, const std::string& script) {
        const CleanerCore core(program);
        CleanerScriptHost host(core);
        testing::RecordingUserInterface ui;
        RunRuleScript(host, ui, "R", script);
        return ui.cleanupLog;
    }

    testing::TempFolder parent_;
};

TEST_F(HandleWalkTest, TheProgramFolderInsideASweptTreeStaysWhole) {
    // Where Explorer runs a program opened from a zip: below the folder a rule cleans.
    const std::string program = parent_ / "ZC";
    const std::string keptLine =
        "[ERROR]执行规则  R时，受保护的文件夹不会被删除，已跳过：" + program + "，此位于脚本行：1\r\n";
    for (const char* script : {"RML {} *.* True", "RMR {}"}) {
        std::string line = script;
        line.replace(line.find("{}"), 2, parent_.Path());
        SCOPED_TRACE(line);
        testing::MakeTree(parent_.Path(), {"ZC\\Zephon Cleaner.exe", "ZC\\Bin\\Config\\Config.zcd",
                                           "ZC\\Rules\\Program\\R\\Main.zcc", "ZC\\Bin\\Log\\run.log",
                                           "a.log", "Temp\\t.tmp"});
        EXPECT_EQ(Run(program, line), keptLine);
        EXPECT_EQ(testing::Existing(parent_.Path(), {"ZC\\Zephon Cleaner.exe", "ZC\\Bin\\Config\\Config.zcd",
                                                     "ZC\\Rules\\Program\\R\\Main.zcc",
                                                     "ZC\\Bin\\Log\\run.log", "a.log", "Temp\\t.tmp"}),
                  (Names{"ZC\\Zephon Cleaner.exe", "ZC\\Bin\\Config\\Config.zcd",
                         "ZC\\Rules\\Program\\R\\Main.zcc", "ZC\\Bin\\Log\\run.log"}));
    }
}

// A file another program holds open, sharing its deletion, is not gone when
// the walk lets go of it: it stays pending until that program lets go (Wine,
// and Windows without POSIX deletion). It does not count as removed, and the
// folder holding it is not taken for empty.
TEST_F(HandleWalkTest, AFileAnotherProgramHoldsOpenDoesNotCountAsRemoved) {
    testing::MakeTree(parent_.Path(), {"t\\held.log", "t\\free.log", "u\\held.log", "u\\free.log"});
    std::vector<HANDLE> holders;
    for (const char* held : {"t\\held.log", "u\\held.log"}) {
        holders.push_back(CreateFileW(ToWide(parent_ / held).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(holders.back(), INVALID_HANDLE_VALUE);
    }
    PlainDeletion deletion;
    const Walk walk{SystemTree(), deletion};
    const std::string swept = parent_ / "t";
    const WalkResult result =
        RemoveMatchingFiles(walk, SystemTree().FromText(swept), swept, FileMask(u"*.log"), false);
    const std::string removedTree = parent_ / "u";
    const WalkResult tree = RemoveTree(walk, SystemTree().FromText(removedTree), removedTree, false);
    const std::initializer_list<const char*> entries = {"t\\held.log", "t\\free.log", "u", "u\\held.log",
                                                        "u\\free.log"};
    EXPECT_EQ(testing::Existing(parent_.Path(), entries), (Names{"t\\held.log", "u", "u\\held.log"}));
    for (HANDLE holder : holders) {
        CloseHandle(holder);
    }
    EXPECT_EQ(result.removedFiles, 1);
    EXPECT_EQ(tree.removedFiles, 1);
    EXPECT_EQ(tree.outcome, WalkOutcome::Failed);
    // The pending deletions end with the holders; the folder the walk found in use stays.
    EXPECT_EQ(testing::Existing(parent_.Path(), entries), Names{"u"});
}

} // namespace
} // namespace zc
