// zc run with the cleaning method "可恢复", then zc restore and zc quarantine
// purge: what the pane says, and every file given back.
#include "cleaner/store/config_values.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/console/console_fixture.h"
#include "tests/support/folder_snapshot.h"

#include <algorithm>

namespace zc::testing {
namespace {

// Each test runs one recoverable sweep of three .tmp files, and later checks compare against the
// files list.
class ConsoleQuarantineTest : public ConsoleTest {
  protected:
    // A switched-on rule that sweeps the sandbox of its .tmp files, and a
    // recoverable run of it; the run's name.
    std::string RunRecoverably() {
        for (const char* folder : {"", "\\a", "\\a\\deep", "\\b"}) {
            CreateOneDirectory(sandbox_ + folder);
        }
        // The sizes add up to 1500 + 500 + 10 = 2010 bytes, which the pane shows as 2.0 KB.
        for (const auto& [name, bytes] : files) {
            EXPECT_TRUE(WriteFileBytes(sandbox_ + name, bytes)) << name;
        }
        RuleSpec rule;
        rule.name = "扫甲";
        rule.script = "RML " + sandbox_ + " *.tmp True";
        ImportRule(rule);
        EXPECT_EQ(Zc(L"enable " + ToWide("扫甲")).exitCode, 0u);
        // Switching to the recoverable method with 7 gives the "7 天后释放" in the expected rule line.
        WriteCleaningMethod(core_, {true, 7});
        run_ = Zc(L"run");
        EXPECT_EQ(run_.exitCode, 0u) << run_.err;
        const std::vector<std::string> records = NamesIn(core_.PathOf(paths::kLogDir));
        EXPECT_EQ(records.size(), 1u);
        // The run's name is its record's file name without its last 4 characters, the extension;
        // with no record it is empty.
        return records.empty() ? "" : records[0].substr(0, records[0].size() - 4);
    }

    const std::vector<std::pair<std::string, std::string>> files = {
        {"\\a\\one.tmp", std::string(1500, '1')},
        {"\\a\\deep\\two.tmp", std::string(500, '2')},
        {"\\b\\three.tmp", std::string(10, '3')},
    };
    const std::string sandbox_ = files_ / "sandbox";
    ConsoleRun run_;
};

TEST_F(ConsoleQuarantineTest, ARecoverableRunSaysWhatMovedAndRestoreGivesItBackFileByFile) {
    const std::string name = RunRecoverably();
    const std::vector<std::string> lines = LinesOf(run_.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[系统状态]规则  扫甲 已移入隔离区 3 个文件（2.0 KB），7 天后释放"),
              lines.end())
        << run_.out;
    ASSERT_FALSE(lines.empty());
    // Only the start of the summary line is fixed, because the elapsed time and the quarantine
    // total after it vary.
    EXPECT_EQ(lines.back().rfind("[系统状态]本次清理共移入隔离区 3 个文件（2.0 KB），用时 ", 0), 0u)
        << lines.back();
    EXPECT_NE(lines.back().find("；隔离区现有 "), std::string::npos) << lines.back();
    for (const auto& file : files) {
        EXPECT_FALSE(FileExists(sandbox_ + file.first)) << file.first;
    }

    const ConsoleRun list = Zc(L"restore list --details");
    EXPECT_EQ(list.exitCode, 0u);
    EXPECT_NE(list.out.find(name + "  "), std::string::npos) << list.out;
    // The detailed list shows each file's original path, a tab, and its size in bytes.
    EXPECT_NE(list.out.find(sandbox_ + "\\a\\one.tmp\t1500"), std::string::npos) << list.out;

    // The path is given in a different case, yet it is matched and restored to its original
    // spelling.
    const ConsoleRun one = Zc(ToWide("restore " + name + " " + sandbox_ + "\\B\\THREE.tmp"));
    EXPECT_EQ(one.exitCode, 0u) << one.err;
    EXPECT_EQ(LinesOf(one.out), (std::vector<std::string>{"已恢复：" + sandbox_ + "\\b\\three.tmp"}));
    EXPECT_EQ(ReadFileBytes(sandbox_ + "\\b\\three.tmp"), files[2].second);
    // Restoring one file leaves the others of the run in quarantine.
    EXPECT_FALSE(FileExists(sandbox_ + "\\a\\one.tmp"));

    // Occupying the original place forces the restore to choose another name.
    WriteFileBytes(sandbox_ + "\\a\\one.tmp", "new");
    const ConsoleRun rest = Zc(ToWide("restore " + name));
    EXPECT_EQ(rest.exitCode, 0u) << rest.err;
    // The quarantined copy comes back beside the occupant as "one (1).tmp", and the occupant's
    // bytes stay as they were.
    EXPECT_NE(rest.out.find("已恢复（原位置已被占用）：" + sandbox_ + "\\a\\one (1).tmp"), std::string::npos)
        << rest.out;
    EXPECT_EQ(ReadFileBytes(sandbox_ + "\\a\\one.tmp"), "new");
    EXPECT_EQ(ReadFileBytes(sandbox_ + "\\a\\one (1).tmp"), files[0].second);
    EXPECT_EQ(ReadFileBytes(sandbox_ + "\\a\\deep\\two.tmp"), files[1].second);
    // A run whose files are all given back drops out of the list, and restoring it again ends with
    // 2.
    EXPECT_EQ(Zc(L"restore list").out.find(name + "  "), std::string::npos)
        << "a run given back whole is gone";
    EXPECT_EQ(Zc(ToWide("restore " + name)).exitCode, 2u);
}

TEST_F(ConsoleQuarantineTest, APurgeByAgeKeepsANewRunAndRefusesABadAge) {
    const std::string name = RunRecoverably();
    // A run made moments ago is younger than one day, so it stays listed after the purge.
    const ConsoleRun purge = Zc(L"quarantine purge --older-than 1");
    EXPECT_EQ(purge.exitCode, 0u) << purge.err;
    EXPECT_NE(Zc(L"restore list").out.find(name + "  "), std::string::npos);
    for (const wchar_t* bad :
         {L"quarantine purge --older-than abc", L"quarantine purge --older-than -1", L"quarantine empty"}) {
        EXPECT_EQ(Zc(bad).exitCode, 2u) << bad;
    }
    // The failed purges leave the run intact and restorable.
    EXPECT_EQ(Zc(ToWide("restore " + name)).exitCode, 0u);
}

} // namespace
} // namespace zc::testing
