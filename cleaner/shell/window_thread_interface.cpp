/*
 * Forwards each user interface call to the window thread by sending a message that carries a
 * pointer to a function object, which the window procedure runs.
 */
#include "cleaner/shell/window_thread_interface.h"

namespace zc {

// SendMessageW returns only after the window procedure has run the call. Lambdas that capture the
// caller's locals by reference, such as ChooseOpenFile's result, therefore stay valid.
void WindowThreadInterface::Call(const std::function<void()>& call) {
    SendMessageW(window_, kCallOnWindowThread, 0, reinterpret_cast<LPARAM>(&call));
}

void WindowThreadInterface::ShowMessage(const std::string& text, const std::string& caption) {
    Call([&] { ui_.ShowMessage(text, caption); });
}

void WindowThreadInterface::ShowTimedMessage(const std::string& text, const std::string& caption) {
    Call([&] { ui_.ShowTimedMessage(text, caption); });
}

void WindowThreadInterface::SetStatus(const std::string& text) {
    Call([&] { ui_.SetStatus(text); });
}

void WindowThreadInterface::AppendCleanupLog(const std::string& text) {
    Call([&] { ui_.AppendCleanupLog(text); });
}

void WindowThreadInterface::CopyToClipboard(const std::string& text) {
    Call([&] { ui_.CopyToClipboard(text); });
}

std::string WindowThreadInterface::ChooseOpenFile() {
    std::string path;
    Call([&] { path = ui_.ChooseOpenFile(); });
    return path;
}

void WindowThreadInterface::ShowLoadPasswordWindow() {
    Call([&] { ui_.ShowLoadPasswordWindow(); });
}

} // namespace zc
