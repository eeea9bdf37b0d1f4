// The deletion walk on real files under Wine: the program's own folder inside
// a swept tree stays whole.
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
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

} // namespace
} // namespace zc
