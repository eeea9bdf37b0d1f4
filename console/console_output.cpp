#include "console/console_output.h"

#include "platform/gbk.h"

namespace zc {

ConsoleOutput::ConsoleOutput(RedirectedEncoding encoding) : encoding_(encoding) {}

void ConsoleOutput::Write(const std::string& text) {
    WriteTo(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

void ConsoleOutput::Line(const std::string& text) {
    Write(text + "\r\n");
}

void ConsoleOutput::ErrorLine(const std::string& text) {
    WriteTo(GetStdHandle(STD_ERROR_HANDLE), text + "\r\n");
}

void ConsoleOutput::WriteTo(HANDLE handle, const std::string& text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) {
        return;
    }
    if (IsConsole(handle)) {
        const std::wstring wide = ToWide(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const std::string bytes = encoding_ == RedirectedEncoding::kUtf8 ? Utf8OfText(text) : text;
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

} // namespace zc
