#include "console/password_prompt.h"

#include "platform/gbk.h"

#include <windows.h>

namespace zc {
namespace {

// The prompt of the load-password window.
constexpr const char* kPrompt = "请输入密码以解密文档：";

// The console's input mode from before the prompt, given back when Ctrl+C
// ends the program during it; the console outlives the program.
HANDLE promptInput = nullptr;
DWORD modeBeforePrompt = 0;

BOOL WINAPI RestoreEchoOnBreak(DWORD) {
    SetConsoleMode(promptInput, modeBeforePrompt);
    return FALSE; // the program ends as Ctrl+C ends it anywhere else
}

std::optional<std::string> ReadLineWithoutEcho(HANDLE input, ConsoleOutput& out) {
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    promptInput = input;
    modeBeforePrompt = mode;
    SetConsoleCtrlHandler(RestoreEchoOnBreak, TRUE);
    SetConsoleMode(input, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~ENABLE_ECHO_INPUT);
    // On the screen, not in standard output, which may be a file.
    out.Prompt(kPrompt);
    std::wstring typed;
    wchar_t buffer[256];
    DWORD read = 0;
    bool ended = false;
    while (!ended && ReadConsoleW(input, buffer, 256, &read, nullptr) && read > 0) {
        typed.append(buffer, read);
        ended = typed.find(L'\n') != std::wstring::npos;
    }
    SetConsoleMode(input, mode);
    SetConsoleCtrlHandler(RestoreEchoOnBreak, FALSE);
    out.Prompt("\r\n"); // the Enter the user typed was not echoed
    if (!ended) {
        return std::nullopt;
    }
    typed.erase(typed.find_first_of(L"\r\n"));
    return ToGbk(typed);
}

} // namespace

std::optional<std::string> LoadPasswordOf(const CommandContext& context) {
    if (const std::optional<std::string> option = context.Option(kPasswordOption)) {
        return option;
    }
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (IsConsole(input)) {
        if (std::optional<std::string> typed = ReadLineWithoutEcho(input, context.out)) {
            return typed;
        }
    }
    context.out.Line("该规则已加密，请用 --password 提供载入密码。");
    return std::nullopt;
}

} // namespace zc
