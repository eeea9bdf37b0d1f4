/*
 * Sends program text to standard output or standard error, choosing the form per handle. A console
 * receives UTF-16 through WriteConsoleW. A file or pipe receives the GBK bytes as they are, or
 * converted to UTF-8 when that encoding was chosen. Only failures on standard output are recorded,
 * in outputWhole_, which stays false once set; writes to standard error and prompts are not
 * tracked.
 */
#include "console/console_output.h"

#include "platform/gbk.h"

namespace zc {

ConsoleOutput::ConsoleOutput(RedirectedEncoding encoding) : encoding_(encoding) {}

void ConsoleOutput::Write(const std::string& text) {
    if (!WriteTo(GetStdHandle(STD_OUTPUT_HANDLE), text)) {
        outputWhole_ = false;
    }
}

void ConsoleOutput::Line(const std::string& text) {
    Write(text + "\r\n");
}

void ConsoleOutput::ErrorLine(const std::string& text) {
    WriteTo(GetStdHandle(STD_ERROR_HANDLE), text + "\r\n");
}

void ConsoleOutput::Prompt(const std::string& text) {
    // CONOUT$ reaches the console screen even when both standard streams are redirected. Opening
    // it fails when no console is attached, and the text then falls back to standard error.
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        WriteTo(GetStdHandle(STD_ERROR_HANDLE), text);
        return;
    }
    WriteTo(screen, text);
    CloseHandle(screen);
}

bool ConsoleOutput::WriteTo(HANDLE handle, const std::string& text) {
    // Nowhere to write (a program started without standard output) is not a failure.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) {
        return true;
    }
    // The console path ignores encoding_ entirely. The written count is in UTF-16 units, which is
    // why it is compared with wide.size() rather than text.size().
    if (IsConsole(handle)) {
        const std::wstring wide = ToWide(text);
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
               written == wide.size();
    }
    const std::string bytes = encoding_ == RedirectedEncoding::kUtf8 ? Utf8OfText(text) : text;
    DWORD written = 0;
    return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

} // namespace zc
