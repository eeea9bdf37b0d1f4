// The script interpreter on real files and real registry keys.
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/gbk.h"
#include "tests/script/file_tree.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace zc {
namespace {

using Names = std::vector<std::string>;

// The error line for a file that couldn't be handled, carrying the script line number.
std::string FileError(int line) {
    return "[ERROR]执行规则  R时，针对文件的处理发生了异常回调，此位于脚本行：" + std::to_string(line) +
           "\r\n";
}

class ScriptInterpreterTest : public ::testing::Test {
  protected:
    // The core's layout is created in the test folder before any script runs.
    void SetUp() override { core_.CreateLayout(); }
    std::string Run(const std::string& script) {
        testing::RecordingUserInterface ui;
        RunRuleScript(host_, ui, "R", script);
        // Timed messages are kept so a test can check them after the log is returned.
        timedMessages_ = ui.timedMessages;
        return ui.cleanupLog;
    }
    // "@" in a script stands for the test folder.
    std::string InFolder(std::string text) const {
        // Every '@' is replaced, not just the first, and the search resumes just past the spot
        // replaced.
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
            text.replace(at, 1, folder_.Path());
        }
        return text;
    }

    testing::TempFolder folder_;
    // core_ is built from folder_ and host_ from core_, so these three members have to stay
    // declared in this order.
    CleanerCore core_{folder_.Path()};
    CleanerScriptHost host_{core_};
    testing::Messages timedMessages_;
};

TEST_F(ScriptInterpreterTest, DeletesFilesAndReportsTheOnesThatStay) {
    const struct {
        const char* script;
        Names remaining; // of the tree below
        bool error;
    } cases[] = {
        {"RMF @\\a.txt", {"My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"}, false},
        {"RMF @\\My Files\\b.txt", {"a.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"}, false},
        {"RMF @\\x##y.txt", {"a.txt", "My Files\\b.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"}, false},
        {"RMF @\\missing.txt",
         {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"},
         false},
        {"RMF @\\dir",
         {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"},
         true},
        {"RMF @\\ro.txt",
         {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"},
         true},
        {"RMF @\\t\\*.tmp",
         {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"},
         true},
        {"RMR @\\t", {"a.txt", "My Files\\b.txt", "x y.txt", "ro.txt", "dir"}, false},
        {"RMR    @\\My##Files", {"a.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"}, false},
        {"RMR @\\missing",
         {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"},
         false},
        {"RMR @\\a.txt",
         {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"},
         true},
        {"RML @ *.tmp True", {"a.txt", "My Files\\b.txt", "x y.txt", "ro.txt", "dir"}, false},
        {"RML @\\My##Files *.txt False",
         {"a.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir"},
         false},
    };
    for (const auto& c : cases) {
        testing::TempFolder tree;
        // A trailing backslash, as in "dir\\", makes an empty folder.
        testing::MakeTree(tree.Path(),
                          {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp", "t\\2.tmp", "ro.txt", "dir\\"});
        // The file is made read-only so deleting it fails, and made writable again at the end so
        // the folder can be cleaned up.
        testing::SetReadOnly(tree / "ro.txt", true);
        std::string script = c.script;
        // Only the first '@' is replaced, which is enough since each case line has one.
        script.replace(script.find('@'), 1, tree.Path());
        EXPECT_EQ(Run(script), c.error ? FileError(1) : "") << c.script;
        EXPECT_EQ(testing::Existing(tree.Path(), {"a.txt", "My Files\\b.txt", "x y.txt", "t\\1.tmp",
                                                  "t\\2.tmp", "ro.txt", "dir"}),
                  c.remaining)
            << c.script;
        testing::SetReadOnly(tree / "ro.txt", false);
    }
}

TEST_F(ScriptInterpreterTest, TreeDeleteLeavesDotNamedEntriesAndReportsTheFailure) {
    // Entries whose names start with a dot are left with everything under them; sub is emptied and
    // removed, but t stays because it still holds them.
    testing::MakeTree(folder_.Path(), {"t\\a.txt", "t\\.keep", "t\\sub\\b.txt", "t\\.git\\c.txt"});
    EXPECT_EQ(Run(InFolder("RMR @\\t")), FileError(1));
    EXPECT_EQ(testing::Existing(folder_.Path(), {"t\\a.txt", "t\\.keep", "t\\sub", "t\\.git\\c.txt"}),
              (Names{"t\\.keep", "t\\.git\\c.txt"}));
}

TEST_F(ScriptInterpreterTest, DriveRootsAndEmptyTargetsAreRefusedAndReported) {
    const struct {
        const char* line;
        const char* path;
    } cases[] = {{"RMR C:\\", "C:\\"}, {"RMR   C:", "  C:"}, {"RMR ", ""}, {"RMR ####", "  "}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line), "[ERROR]执行规则  R时，路径不完整或受保护，已拒绝删除：" +
                                   std::string(c.path) + "，此位于脚本行：1\r\n")
            << c.line;
    }
    // The refusals must leave the system drive's Windows folder in place.
    EXPECT_TRUE(FileExists("C:\\windows"));
}

TEST_F(ScriptInterpreterTest, WrongMaskShowsTheTimedMessageAndTheScriptGoesOn) {
    testing::MakeTree(folder_.Path(), {"a.log", "sub\\b.log"});
    // A mask missing its dot and a mask with a folder part are both rejected, nothing is deleted,
    // and the script goes on to the ECHO line.
    EXPECT_EQ(Run(InFolder("RML @ *log True\r\nRML @ sub\\*.log True\r\nECHO done")), "[INFO][R]done\r\n");
    // The timed message appears once for each of the two wrong masks.
    EXPECT_EQ(timedMessages_, (testing::Messages(2, {"扩展名有错,请返回检查,格式请看参数说明", "友情提醒"})));
    EXPECT_EQ(testing::Existing(folder_.Path(), {"a.log", "sub\\b.log"}), (Names{"a.log", "sub\\b.log"}));
}

TEST_F(ScriptInterpreterTest, VariablesAreExpandedBeforeTheLineRuns) {
    // The variable is stored as "dir" and used as %%DIR%%, so names match without regard to case;
    // %%USER%% takes the host's user name.
    host_.StoreVariable("R", "dir", folder_.Path());
    testing::MakeTree(folder_.Path(), {"a.tmp"});
    EXPECT_EQ(Run("RMF %%DIR%%\\a.tmp\r\nECHO %%USER%%"), "[INFO][R]" + host_.UserName() + "\r\n");
    EXPECT_FALSE(FileExists(folder_ / "a.tmp"));
}

// Each test process has a key of its own: tests run side by side in one registry.
class RegistryTest : public ScriptInterpreterTest {
  protected:
    void SetUp() override {
        ScriptInterpreterTest::SetUp();
        // The key name includes the process id, and any tree left by an earlier run under that
        // name is deleted before Sub is created.
        top_ = L"Software\\ZcTest\\Script-" + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, top_.c_str());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (top_ + L"\\Sub").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, top_.c_str());
    }
    void SetText(const wchar_t* name, DWORD type, const std::wstring& text) {
        // The size counts one more character than the text for its terminating null; for the
        // REG_MULTI_SZ value this adds the null that ends the list.
        RegSetValueExW(key_, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    // "$" in a script line stands for the test's key below HKEY_CURRENT_USER.
    std::string AtKey(std::string line) const {
        // Only the first '$' is replaced, with the key path converted to GBK.
        const size_t at = line.find('$');
        if (at != std::string::npos)
            line.replace(at, 1, ToGbk(top_));
        return line;
    }

    std::wstring top_;
    HKEY key_ = nullptr;
};

TEST_F(RegistryTest, ReadsTextValuesIntoVariables) {
    SetText(L"plain", REG_SZ, ToWide("C:\\数据"));
    SetText(L"expand", REG_EXPAND_SZ, L"%SystemRoot%\\x");
    SetText(L"", REG_SZ, L"default");
    SetText(L"multi", REG_MULTI_SZ, std::wstring(L"a\0b\0", 4));
    // REG_DWORD is not text, so reading it has to yield an empty value.
    const DWORD number = 7;
    RegSetValueExW(key_, L"number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    wchar_t systemRoot[MAX_PATH] = {};
    GetEnvironmentVariableW(L"SystemRoot", systemRoot, MAX_PATH);
    ASSERT_NE(systemRoot[0], L'\0');

    const struct {
        const char* line;
        std::string value;
    } cases[] = {
        {"GETREG v CURRENT_USER $\\Sub\\plain", "C:\\数据"},
        {"GETREG v CURRENT_USER $\\Sub\\expand", ToGbk(systemRoot) + "\\x"},
        {"GETREG v CURRENT_USER $\\Sub\\", "default"},
        {"GETREG v CURRENT_USER $\\Sub\\multi", ""},
        {"GETREG v CURRENT_USER $\\Sub\\number", ""},
        {"GETREG v CURRENT_USER $\\Sub\\missing", ""},
        {"GETREG v CURRENT_USER $\\Nothing\\x", ""},
        {"GETREG v CURRENT_USER $\\Sub\\plain and more", "C:\\数据"},
        {"GETREG v USERS nothing", ""},
    };
    for (const auto& c : cases) {
        // Each script first reads plain into v and then runs the case's line, so an empty result
        // shows that the case emptied v rather than leaving the earlier value.
        EXPECT_EQ(
            Run(AtKey("GETREG v CURRENT_USER $\\Sub\\plain") + "\r\n" + AtKey(c.line) + "\r\nECHO [%%v%%]"),
            "[INFO][R][" + c.value + "]\r\n")
            << c.line;
    }
}

TEST_F(RegistryTest, APathEndsAtTheFirstBlank) {
    HKEY spaced = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (top_ + L"\\A B").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &spaced, nullptr),
              ERROR_SUCCESS);
    const std::wstring text = L"inside";
    // 14 bytes are the six characters of "inside" plus the terminating null, two bytes each.
    RegSetValueExW(spaced, L"c", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), 14);
    RegCloseKey(spaced);
    SetText(L"A", REG_SZ, L"not this key");
    // The path ends at the blank, so it reads value "A" under the top key, where none exists, and
    // v is empty.
    EXPECT_EQ(Run(AtKey("GETREG v CURRENT_USER $\\A B\\c\r\nECHO [%%v%%]")), "[INFO][R][]\r\n");
    // Here the cut path is "Sub\\A", the value SetText wrote, so the value of the spaced key is
    // never read.
    EXPECT_EQ(Run(AtKey("GETREG v CURRENT_USER $\\Sub\\A B\\c\r\nECHO [%%v%%]")),
              "[INFO][R][not this key]\r\n");
}

} // namespace
} // namespace zc
