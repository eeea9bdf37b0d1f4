#pragma once
// The main window as a worker thread reaches it: every call is carried out
// on the window's own thread, and the worker waits until it is done, so the
// pane shows each line as the run writes it and a message box is owned by
// the window and answered before the run goes on.
#include "cleaner/util/user_interface.h"

#include <windows.h>

#include <functional>

namespace zc {

// The message that carries a call to the window thread: lParam points to a
// std::function<void()>, which the window procedure calls.
inline constexpr UINT kCallOnWindowThread = WM_APP + 1;

class WindowThreadInterface : public UserInterface {
  public:
    WindowThreadInterface(HWND window, UserInterface& windowInterface)
        : window_(window), ui_(windowInterface) {}

    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowTimedMessage(const std::string& text, const std::string& caption) override;
    void SetStatus(const std::string& text) override;
    void AppendCleanupLog(const std::string& text) override;
    void CopyToClipboard(const std::string& text) override;
    std::string ChooseOpenFile() override;
    void ShowLoadPasswordWindow() override;

  private:
    void Call(const std::function<void()>& call);

    HWND window_;
    UserInterface& ui_;
};

} // namespace zc
