// The real ZC-RulesMaker.exe started in its own folder and driven through its
// window: boxes filled, "导出" clicked, the message box read and closed.
#include "common/seal.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "rulesmaker/control_ids.h"
#include "tests/rulesmaker/package_contents.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"
#include "tests/rulesmaker/exported_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

// Each test copies the built program into a fresh temporary folder, which then serves as the
// program folder where exports land.
class MakerProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ZC_RULESMAKER_EXE is given as a Unix-style path and is converted before copying.
        ASSERT_TRUE(
            CopyOneFile(testing::WindowsPathOfUnixPath(ZC_RULESMAKER_EXE), folder_ / "ZC-RulesMaker.exe"));
    }
    static void Fill(HWND window, int id, const std::string& text) {
        // The text is converted with ToWide and set with WM_SETTEXT, so Chinese text reaches the
        // box unchanged.
        const std::wstring wide = ToWide(text);
        SendMessageW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    // Clicks "导出" and returns the caption and text of the message box, closing it.
    static std::pair<std::string, std::string> ClickExport(const testing::RunningProgram& program,
                                                           HWND window) {
        // The click is posted, not sent: its handler opens a modal message box and would not
        // return until the box closed, which would block this wait.
        PostMessageW(GetDlgItem(window, maker_ids::kExport), BM_CLICK, 0, 0);
        // "#32770" is the dialog window class that message boxes use. If no box appears within 10
        // seconds, an empty pair is returned, and the comparison then fails.
        HWND box = program.WaitForWindow(L"#32770", 10000);
        if (box == nullptr) {
            return {};
        }
        std::pair<std::string, std::string> shown{testing::TextOf(box),
                                                  testing::TextOf(GetDlgItem(box, 0xFFFF))};
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        // Waiting until the box is gone keeps the next click from reaching the box that is still
        // closing.
        testing::WaitUntil([&] { return !IsWindow(box); }, 10000);
        return shown;
    }

    testing::TempFolder folder_;
};

// The maker's environment names a temporary folder that does not exist: the
// export works below the program folder and leaves nothing there.
TEST_F(MakerProcessTest, ExportWritesALockedPackageIntoTheProgramFolder) {
    const std::wstring noTemp = ToWide(folder_ / "no-such-temp");
    std::vector<std::pair<const wchar_t*, std::wstring>> saved;
    // TMP and TEMP point to a missing folder only while the program starts, so it inherits them.
    // Afterwards they are restored so the test process keeps its own temporary folder; an empty
    // saved value removes the variable.
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
        wchar_t value[MAX_PATH] = {};
        GetEnvironmentVariableW(name, value, MAX_PATH);
        saved.emplace_back(name, value);
        SetEnvironmentVariableW(name, noTemp.c_str());
    }
    testing::RunningProgram program(folder_ / "ZC-RulesMaker.exe", folder_.Path());
    for (const auto& [name, value] : saved) {
        SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
    }
    ASSERT_TRUE(program.Started());
    HWND window = program.WaitForWindow(L"ZephonRulesMakerMain");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(testing::TextOf(window), "Zephon Cleaner Rules Maker");

    // With only the name filled in, the first click must give the empty-application error, and
    // nothing is written.
    Fill(window, maker_ids::kName, "DesktopTemp");
    EXPECT_EQ(ClickExport(program, window),
              std::make_pair(std::string("Error"), std::string("需要填写应用程序的名称")));

    Fill(window, maker_ids::kProgramName, "桌面");
    Fill(window, maker_ids::kEncryptionId, "k3y");
    Fill(window, maker_ids::kScript, testing::kLockedScript);
    EXPECT_EQ(
        ClickExport(program, window),
        std::make_pair(std::string("ZC-RulesMaker"), std::string("导出完成，已成功导出到运行目录下！")));

    // The folder holds only the package and the program, so no working folder was left there, even
    // though the temporary folder could not be used.
    EXPECT_EQ(testing::NamesIn(folder_.Path()),
              (std::vector<std::string>{"DesktopTemp.zcp", "ZC-RulesMaker.exe"}));
    const auto members = testing::PackageMembers(folder_ / "DesktopTemp.zcp");
    ASSERT_EQ(members.size(), 4u);
    // The encryption ID typed into the box is the key that seals Main.zcc.
    EXPECT_EQ(UnsealBytes(members.at("Main.zcc"), "k3y"), testing::kLockedScript);
    EXPECT_NE(members.at("Member.zcc").find("ProgramName=桌面\r\n"), std::string::npos);
    EXPECT_NE(members.at("Member.zcc").find("LockLoad=True\r\n"), std::string::npos);
    EXPECT_TRUE(program.CloseAndWait(window));
}

} // namespace
} // namespace zc
