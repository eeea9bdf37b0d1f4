#pragma once
// Zephon Cleaner copied into a fresh program folder, started there and
// driven through its main window.
#include "tests/e2e/step.h"
#include "tests/support/window_driver.h"

#include <memory>
#include <string>

namespace zc::e2e {

inline constexpr const char* kIdleStatus = "[系统状态]待命Ing...";

// The start of a run's total line, and its lines per rule: "[系统状态]规则  name 已删除 ...".
inline constexpr const char* kRunTotal = "[系统状态]本次清理共删除 ";
inline bool IsRuleTallyLine(const std::string& line) {
    return line.rfind("[系统状态]规则  ", 0) == 0 && line.find(" 已删除 ") != std::string::npos;
}
// The pane text without those lines.
std::string WithoutTallyLines(const std::string& pane);

enum class Page { Home = 0, Programs = 1, Cleanup = 2 };

class CleanerSession {
  public:
    // Copies the program (a Linux path) into the folder (created when missing)
    // and starts it there.
    explicit CleanerSession(const std::string& folder, const std::string& program = ZC_CLEANER_EXE);

    DWORD ProcessId() const { return program_->Id(); }
    HWND Window() const { return window_; }
    HWND Control(int id) const;
    std::string Status() const;
    void WaitForStatus(const std::string& status) const;

    // Chooses "加入规则" and picks the file in the open-file dialog; the
    // messages of the import are left to the caller.
    void ChooseImport(const std::string& packagePath) const;
    void ChooseMenu(int command) const;
    // Chooses the menu item and returns the window of the class it opens,
    // which must bear the caption.
    HWND OpenMenuWindow(int command, const wchar_t* windowClass, const std::string& caption) const;
    // Chooses "删除规则" and returns the deletion window.
    HWND OpenDeletionWindow() const;
    // Imports the locked package, answers the request for its password and
    // returns the password window that follows.
    HWND ImportAskingForPassword(const std::string& packagePath) const;
    // Opens the page by a click on its tab.
    void OpenPage(Page page) const;
    // Opens "应用程序" and switches the listed rule on by a click on its check box.
    void SwitchOnRule(const std::string& caption) const;
    // Opens "清理", presses "执行应用清理", waits for the run's total line and
    // requires the pane, without the lines of files and space freed, to hold
    // the expected text. Returns the whole pane.
    std::string RunCleanupExpecting(const std::string& paneText) const;
    std::string PaneText() const;
    // Closes the window by its title bar and waits for the process to end.
    void Close();
    // Waits for the program to end by itself.
    bool WaitForExit() const { return program_->WaitForExit(kPatienceMs); }

  private:
    std::unique_ptr<testing::RunningProgram> program_;
    HWND window_ = nullptr;
};

} // namespace zc::e2e
