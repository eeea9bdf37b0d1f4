// zc update-winapp2: zc.exe built against the loopback test server replaces
// the installed library with the server's and keeps the switches; a download
// that fails changes nothing and ends with code 1. With --bundled it imports
// the Winapp2.ini beside it in the program folder instead.
#include "cleaner/library/winapp2_files.h"
#include "cleaner/net/visit_url.h"
#include "platform/file_system.h"
#include "tests/console/console_fixture.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/window_driver.h"

#include <algorithm>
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

// The bundled file replaces the installed library as "zc import" of that file
// would: the switches of entries still in it stay, no other entry is switched
// on, and the file itself stays where it is.
TEST_F(ConsoleUpdateTest, BundledImportsTheProgramFoldersLibraryAndSwitchesNothingOn) {
    const std::string bundled = programFolder_ / "Winapp2.ini";
    const std::string library =
        "[Alpha Cache *]\r\nLangSecRef=3021\r\nFileKey1=%LocalAppData%\\ZcAlpha|*.tmp\r\n\r\n"
        "[Gamma Logs *]\r\nLangSecRef=3021\r\nFileKey1=%LocalAppData%\\ZcGamma|*.log\r\n";
    ASSERT_TRUE(WriteFileBytes(bundled, library));
    const ConsoleRun run = Zc(L"update-winapp2 --bundled");
    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    EXPECT_EQ(LinesOf(run.out), (std::vector<std::string>{
                                    "[INFO]已加入 Winapp2 规则库：读取 2 条规则（" + bundled + "）",
                                    "已导入 Winapp2 规则库，共 2 条规则！",
                                    "[INFO]Winapp2 规则库的 2 条规则中有 2 条适用于本机",
                                }));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadStoredWinapp2(core_), library);
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{u"Alpha Cache *"});
    std::string left;
    EXPECT_EQ(ReadWholeFile(bundled, left), ReadOutcome::kRead);
    EXPECT_EQ(left, library);
}

// The library the downloads carry, as shipped: every entry read, none switched on.
TEST_F(ConsoleUpdateTest, BundledImportsTheShippedLibraryWhole) {
    std::string shipped;
    ASSERT_EQ(ReadWholeFile(WindowsPathOfUnixPath(ZC_BUNDLED_WINAPP2), shipped), ReadOutcome::kRead);
    ASSERT_TRUE(WriteFileBytes(programFolder_ / "Winapp2.ini", shipped));
    const ConsoleRun run = Zc(L"update-winapp2 --bundled");
    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    // The file's header counts its entries: "; # of entries: 4,067".
    const std::size_t count = shipped.find("; # of entries: ");
    ASSERT_NE(count, std::string::npos);
    std::string entries;
    for (std::size_t i = count + 16; i < shipped.size() && shipped[i] != '\r'; ++i) {
        if (shipped[i] != ',') {
            entries += shipped[i];
        }
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "已导入 Winapp2 规则库，共 " + entries + " 条规则！"),
              lines.end())
        << run.out;
    EXPECT_EQ(ReadStoredWinapp2(core_), shipped);
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{});
}

// Without the file nothing changes: the installed library and its switches stay.
TEST_F(ConsoleUpdateTest, BundledWithoutTheFileChangesNothingAndEndsWithCodeOne) {
    const auto before = TreeOf(programFolder_.Path());
    const ConsoleRun run = Zc(L"update-winapp2 --bundled");
    EXPECT_EQ(run.exitCode, 1u) << run.out << run.err;
    EXPECT_EQ(LinesOf(run.out),
              (std::vector<std::string>{
                  "[ERROR]找不到随附的 Winapp2 规则库：程序文件夹中没有 Winapp2.ini（" +
                      programFolder_ / "Winapp2.ini" + "）",
                  "找不到随附的 Winapp2 规则库：程序文件夹中没有 Winapp2.ini，Winapp2 规则库未作更改",
              }));
    EXPECT_EQ(TreeOf(programFolder_.Path()), before);
    EXPECT_EQ(Zc(L"update-winapp2 --bundled extra").exitCode, 2u);
}

} // namespace
} // namespace zc::testing
