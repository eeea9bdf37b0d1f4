#pragma once
// Where the console program's text goes. A console shows it through the wide
// console functions, so Chinese appears whatever the console's code page is;
// redirected output is written as GBK bytes, or as UTF-8 when asked for.
#include <windows.h>

#include <string>

namespace zc {

enum class RedirectedEncoding { kGbk, kUtf8 };

class ConsoleOutput {
  public:
    explicit ConsoleOutput(RedirectedEncoding encoding);

    // Program text (GBK) to standard output, as it is.
    void Write(const std::string& text);
    // The text and a line break to standard output.
    void Line(const std::string& text);
    // The text and a line break to standard error.
    void ErrorLine(const std::string& text);

  private:
    void WriteTo(HANDLE handle, const std::string& text);

    RedirectedEncoding encoding_;
};

// True when the handle is a console rather than a file or a pipe.
bool IsConsole(HANDLE handle);

} // namespace zc
