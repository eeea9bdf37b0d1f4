// "以管理员身份清理系统项目...": the request written beside the records,
// zc.exe started on it through the elevation verb (Wine starts it as it is,
// which stands in for the prompt accepted), its end told to the window and
// its pane read back.
#include "cleaner/shell/machine_wide_run.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace zc {
namespace {

// Waits for the window's message; false after a minute without it.
bool ReceivedWithinAMinute(HWND window, UINT message) {
    for (int waited = 0; waited < 3000; ++waited) {
        MSG received;
        if (PeekMessageW(&received, window, message, message, PM_REMOVE)) {
            return true;
        }
        Sleep(20);
    }
    return false;
}

TEST(MachineWideRunTest, StartsZcOnTheRequestAndReadsItsPaneBackWhenItEnds) {
    const testing::TempFolder program;
    const CleanerCore core(program.Path());
    core.CreateLayout();
    ASSERT_TRUE(CopyOneFile(ZC_CONSOLE_EXE, program / "zc.exe"));
    const std::string outside = "C:\\ZcMachineWideRun-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateOneDirectory(outside));
    ASSERT_TRUE(WriteFileBytes(outside + "\\old.log", "12345"));
    const HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    {
        MachineWideRun run(window, core);
        EXPECT_EQ(run.Start({}),
                  "[系统状态]需要管理员权限的项目都在用户的配置文件夹中，不以管理员身份清理\r\n");
        EXPECT_FALSE(run.Running());

        EXPECT_EQ(run.Start({{"系统日志", {outside + "\\old.log"}, {}}}),
                  "[系统状态]正在以管理员身份清理系统项目...\r\n");
        EXPECT_TRUE(run.Running());
        ASSERT_TRUE(ReceivedWithinAMinute(window, kMachineWideFinished));
        const std::string pane = run.Finish();
        EXPECT_FALSE(run.Running());
        EXPECT_NE(pane.find("[系统状态]规则  系统日志 已删除 1 个文件，释放 5 字节\r\n"), std::string::npos)
            << pane;
        EXPECT_FALSE(FileExists(outside + "\\old.log"));
        EXPECT_TRUE(FileExists(core.PathOf(paths::kLogDir) + kMachineWideRequestName));
    }
    DestroyWindow(window);
    testing::RemoveTreeForTest(outside);
}

} // namespace
} // namespace zc
