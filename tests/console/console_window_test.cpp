// zc.exe in a console window of its own: text through the wide console
// functions and a load password typed without echo.
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "tests/console/console_fixture.h"
#include "tests/support/window_driver.h"

namespace zc::testing {
namespace {

// The program in a console of its own, which this process joins to read the
// screen and to type.
// With outputFile, the command processor starts the program with its
// standard output sent into that file ("> file"); standard input and
// standard error stay on the console.
class ConsoleSession {
  public:
    // With an output file, the command runs under "cmd.exe /c" so that the command processor does
    // the redirection. The outer pair of quotes is needed because cmd /c strips the first and last
    // quote of a line that starts with one.
    ConsoleSession(const std::string& exe, const std::wstring& arguments, const std::string& folder,
                   const std::string& outputFile = "") {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + ToWide(exe) + L"\" " + arguments;
        if (!outputFile.empty()) {
            commandLine = L"cmd.exe /c \"" + commandLine + L" > \"" + ToWide(outputFile) + L"\"\"";
        }
        // With cmd.exe the application name is nullptr, so CreateProcessW takes the program from
        // the command line. The command line must be a writable buffer because CreateProcessW may
        // modify it. CREATE_NEW_CONSOLE gives the child its own console.
        const BOOL started = CreateProcessW(outputFile.empty() ? ToWide(exe).c_str() : nullptr,
                                            commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                                            nullptr, ToWide(folder).c_str(), &startup, &process_);
        // A zeroed process_ makes the destructor skip termination, and Attached() stays false.
        if (!started) {
            process_ = PROCESS_INFORMATION{};
            return;
        }
        // A process can be attached to only one console, so this one leaves its own first.
        // AttachConsole is then retried until it succeeds or 10000 ms pass.
        FreeConsole();
        attached_ = WaitUntil([this] { return AttachConsole(process_.dwProcessId) != 0; }, 10000);
    }
    // Detaches first, then ends the program if it is still running and closes both handles
    // returned by CreateProcessW.
    ~ConsoleSession() {
        if (attached_) {
            FreeConsole();
        }
        if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }

    bool Attached() const { return attached_; }

    // Everything on the console's screen, row after row.
    std::wstring Screen() const {
        // CONOUT$ is the attached console's active screen buffer, whatever this process's standard
        // handles point to. The read covers width × (cursor row + 1) cells from the top-left: a
        // 120-column buffer with the cursor on row 4 reads 600 cells. Rows are not separated by
        // newlines.
        HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(output, &info);
        std::wstring screen(
            static_cast<size_t>(info.dwSize.X) * static_cast<size_t>(info.dwCursorPosition.Y + 1), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(output, screen.data(), static_cast<DWORD>(screen.size()), COORD{0, 0},
                                    &read);
        CloseHandle(output);
        screen.resize(read);
        return screen;
    }

    bool WaitForScreenText(const std::wstring& text) const {
        // Polls the screen for up to 20000 ms.
        return WaitUntil([&] { return Screen().find(text) != std::wstring::npos; }, 20000);
    }

    // Ctrl+C is typed as L'\x03'.
    void Type(const std::wstring& keys) const {
        // Each character is written as a key-down record followed by a key-up record into the
        // console's input buffer.
        HANDLE input = OpenInput();
        for (const wchar_t key : keys) {
            INPUT_RECORD records[2]{};
            for (int i = 0; i < 2; ++i) {
                records[i].EventType = KEY_EVENT;
                records[i].Event.KeyEvent.bKeyDown = i == 0;
                records[i].Event.KeyEvent.wRepeatCount = 1;
                // '\r' is sent as VK_RETURN, and '\x03' as 'C' with LEFT_CTRL_PRESSED so that the
                // console treats it as Ctrl+C. Other characters carry only their UnicodeChar, with
                // virtual key 0.
                records[i].Event.KeyEvent.wVirtualKeyCode = key == L'\r'     ? VK_RETURN
                                                            : key == L'\x03' ? 'C'
                                                                             : 0;
                records[i].Event.KeyEvent.dwControlKeyState = key == L'\x03' ? LEFT_CTRL_PRESSED : 0;
                records[i].Event.KeyEvent.uChar.UnicodeChar = key;
            }
            DWORD written = 0;
            WriteConsoleInputW(input, records, 2, &written);
        }
        CloseHandle(input);
    }

    // The console's input mode, which outlives the program.
    DWORD InputMode() const {
        HANDLE input = OpenInput();
        DWORD mode = 0;
        GetConsoleMode(input, &mode);
        CloseHandle(input);
        return mode;
    }

    DWORD WaitForExit() const {
        DWORD code = STILL_ACTIVE;
        // If the program has not ended within 20000 ms, STILL_ACTIVE is returned, so tests
        // expecting 0 fail instead of hanging.
        if (WaitForSingleObject(process_.hProcess, 20000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process_.hProcess, &code);
        }
        return code;
    }

  private:
    static HANDLE OpenInput() {
        return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    }

    PROCESS_INFORMATION process_{};
    bool attached_ = false;
};

using ConsoleWindowTest = ConsoleTest;

// lockLoad "True" with a scriptKey makes a package whose import asks for that key. The key begins
// with "秘密", the text the tests search the screen for.
RuleSpec LockedRule() {
    RuleSpec rule;
    rule.name = "谷歌缓存";
    rule.lockLoad = "True";
    rule.scriptKey = "秘密123";
    rule.script = "RMF C:\\Temp\\chrome.log";
    return rule;
}

TEST_F(ConsoleWindowTest, ALockedPackageAsksForItsPasswordWithoutShowingIt) {
    const std::string package = PlacePackage(LockedRule(), "locked.zcp");

    ConsoleSession session(exe_, L"import \"" + ToWide(package) + L"\"", files_.Path());
    ASSERT_TRUE(session.Attached());
    ASSERT_TRUE(session.WaitForScreenText(ToWide("请输入密码以解密文档："))) << ToGbk(session.Screen());
    session.Type(ToWide("秘密123") + L"\r");
    EXPECT_EQ(session.WaitForExit(), 0u);
    const std::wstring screen = session.Screen();
    EXPECT_NE(screen.find(ToWide("已导入！")), std::wstring::npos) << ToGbk(screen);
    // Searching for only the first two characters also catches a partial echo of the password.
    EXPECT_EQ(screen.find(ToWide("秘密")), std::wstring::npos) << "the password was shown: " << ToGbk(screen);
    // The typed password is stored as the rule's LoadPass.
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kRules), "谷歌缓存", "LoadPass"), "秘密123");
}

// The question is for the person at the console: it stays on the screen
// when standard output goes into a file, and the file gets only the output.
TEST_F(ConsoleWindowTest, ThePasswordPromptStaysOnTheConsoleWhenOutputGoesToAFile) {
    const std::string package = PlacePackage(LockedRule(), "locked.zcp");
    const std::string output = files_ / "output.txt";
    ConsoleSession session(exe_, L"import \"" + ToWide(package) + L"\"", files_.Path(), output);
    ASSERT_TRUE(session.Attached());
    ASSERT_TRUE(session.WaitForScreenText(ToWide("请输入密码以解密文档："))) << ReadFileBytes(output);
    session.Type(ToWide("秘密123") + L"\r");
    EXPECT_EQ(session.WaitForExit(), 0u);
    const std::string written = ReadFileBytes(output);
    EXPECT_NE(written.find("已导入！"), std::string::npos) << written;
    // The prompt went to the console, not to standard output, so the redirected file lacks it.
    EXPECT_EQ(written.find("请输入密码"), std::string::npos) << written;
}

// Ctrl+C at the prompt ends the program and gives the console its echo back.
TEST_F(ConsoleWindowTest, CtrlCAtThePromptGivesTheConsoleItsEchoBack) {
    const std::string package = PlacePackage(LockedRule(), "locked.zcp");
    ConsoleSession session(exe_, L"import \"" + ToWide(package) + L"\"", files_.Path());
    ASSERT_TRUE(session.Attached());
    const DWORD modeBefore = session.InputMode();
    // Echo is on before the prompt, so the final comparison proves the mode was restored and not
    // merely left as found.
    ASSERT_NE(modeBefore & ENABLE_ECHO_INPUT, 0u);
    ASSERT_TRUE(session.WaitForScreenText(ToWide("请输入密码以解密文档："))) << ToGbk(session.Screen());
    EXPECT_EQ(session.InputMode() & ENABLE_ECHO_INPUT, 0u) << "typing is hidden during the prompt";
    session.Type(L"\x03");
    // STATUS_CONTROL_C_EXIT is the exit code a process gets when Ctrl+C ends it by default
    // handling.
    EXPECT_EQ(session.WaitForExit(), static_cast<DWORD>(STATUS_CONTROL_C_EXIT))
        << "ended as Ctrl+C ends a program";
    EXPECT_EQ(session.InputMode(), modeBefore);
    // An interrupted prompt stores no password.
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kRules), "谷歌缓存", "LoadPass"), "");
}

} // namespace
} // namespace zc::testing
