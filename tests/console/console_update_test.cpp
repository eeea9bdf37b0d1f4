// zc update-winapp2: zc.exe built against the loopback test server replaces
// the installed library with the server's and keeps the switches; a download
// that fails changes nothing and ends with code 1.
#include "cleaner/library/winapp2_files.h"
#include "cleaner/net/visit_url.h"
#include "platform/file_system.h"
#include "tests/console/console_fixture.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/window_driver.h"

#include <set>

namespace zc::testing {
namespace {

const char* const kInstalled = "[Alpha Cache *]\r\nFileKey1=%LocalAppData%\\ZcAlpha|*.tmp\r\n\r\n"
                               "[Beta Temp *]\r\nFileKey1=%LocalAppData%\\ZcBeta|*.*\r\n";

class ConsoleUpdateTest : public ConsoleTest {
  protected:
    void SetUp() override {
        PlaceFile("installed.ini", kInstalled);
        const ConsoleRun import = Zc(L"import installed.ini");
        ASSERT_EQ(import.exitCode, 0u) << import.out << import.err;
        const ConsoleRun enable = Zc(L"enable \"Alpha Cache *\" \"Beta Temp *\"");
        ASSERT_EQ(enable.exitCode, 0u) << enable.out << enable.err;
    }

    // A zc.exe built with another address, placed in the same program folder.
    void PlaceUpdater(const char* builtExe) const {
        ASSERT_TRUE(CopyOneFile(WindowsPathOfUnixPath(builtExe), updater_));
    }
    ConsoleRun Update() const { return RunConsoleProgram(updater_, L"update-winapp2", files_.Path()); }

    const std::string updater_ = programFolder_ / "zc_update.exe";
};

TEST_F(ConsoleUpdateTest, TheServersLibraryReplacesTheInstalledOneAndKeepsItsSwitches) {
    VisitParameters served;
    VisitUrl(ZC_LOOPBACK_WINAPP2_URL, served);
    ASSERT_EQ(served.status, "200 OK");

    PlaceUpdater(ZC_LOOPBACK_ZC_EXE);
    const ConsoleRun run = Update();
    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    EXPECT_EQ(LinesOf(run.out),
              (std::vector<std::string>{
                  "[INFO]已加入 Winapp2 规则库：读取 2 条规则（" ZC_LOOPBACK_WINAPP2_URL "）",
                  "已导入 Winapp2 规则库，共 2 条规则！",
                  "[INFO]Winapp2 规则库的 2 条规则中有 2 条适用于本机",
              }));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadStoredWinapp2(core_), served.body);
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{u"Alpha Cache *"});
}

TEST_F(ConsoleUpdateTest, AFailedDownloadChangesNothingAndEndsWithCodeOne) {
    PlaceUpdater(ZC_UNREACHABLE_ZC_EXE);
    const auto before = TreeOf(programFolder_.Path());
    const ConsoleRun run = Update();
    EXPECT_EQ(run.exitCode, 1u) << run.out << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].rfind("[ERROR]无法下载 Winapp2 规则库：下载失败（711 发送请求失败!）", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("无法下载 Winapp2 规则库：", 0), 0u) << lines[1];
    EXPECT_EQ(TreeOf(programFolder_.Path()), before);
}

} // namespace
} // namespace zc::testing
