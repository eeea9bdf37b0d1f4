#pragma once
// The console in place of the main window: the engine's message boxes and
// pane lines become lines of output; the file dialog answers with the path
// from the command line.
#include "cleaner/util/user_interface.h"
#include "console/console_output.h"

#include <functional>
#include <string>

namespace zc {

class ConsoleInterface : public UserInterface {
  public:
    explicit ConsoleInterface(ConsoleOutput& out) : out_(out) {}

    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowTimedMessage(const std::string& text, const std::string& caption) override;
    // The status pane's progress texts have no place among the console's lines.
    void SetStatus(const std::string&) override {}
    void AppendCleanupLog(const std::string& text) override;
    // A program run from a script leaves the user's clipboard alone.
    void CopyToClipboard(const std::string&) override {}
    std::string ChooseOpenFile() override { return chosenFile; }
    void ShowLoadPasswordWindow() override;

    // What the file dialog answers.
    std::string chosenFile;
    // Runs in place of the load-password window; nothing when empty.
    std::function<void()> onPasswordWindow;

  private:
    ConsoleOutput& out_;
};

} // namespace zc
