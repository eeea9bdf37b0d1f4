/*
 * Maps the engine's interface calls onto console output: messages become lines with the caption
 * dropped, log text passes through unchanged, and the password window runs a callback.
 */
#include "console/console_interface.h"

namespace zc {

void ConsoleInterface::ShowMessage(const std::string& text, const std::string&) {
    out_.Line(text);
}

void ConsoleInterface::ShowTimedMessage(const std::string& text, const std::string&) {
    out_.Line(text);
}

void ConsoleInterface::AppendCleanupLog(const std::string& text) {
    out_.Write(text);
}

void ConsoleInterface::ShowLoadPasswordWindow() {
    if (onPasswordWindow) {
        onPasswordWindow();
    }
}

} // namespace zc
