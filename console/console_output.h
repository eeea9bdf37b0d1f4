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
    // Text for the person at the console, such as a question: on the
    // console's screen whatever standard output and standard error are,
    // on standard error when there is no console.
    void Prompt(const std::string& text);
    // False once a write to standard output failed or was cut short.
    bool OutputWhole() const { return outputWhole_; }

  private:
    // False when the text did not go out whole.
    bool WriteTo(HANDLE handle, const std::string& text);

    RedirectedEncoding encoding_;
    bool outputWhole_ = true;
};

// True when the handle is a console rather than a file or a pipe.
bool IsConsole(HANDLE handle);

} // namespace zc
