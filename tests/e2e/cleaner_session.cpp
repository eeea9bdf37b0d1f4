/*
 * Drives the cleaner's main window for end-to-end scenarios. The constructor copies the executable
 * into a fresh folder, starts it, and waits until its main window answers. The other methods post
 * menu commands, click tabs, check boxes and buttons, and read the status bar and cleanup pane
 * through control IDs. Every wait is bounded by kPatienceMs and every check goes through Require
 * with a message showing what was actually seen. WithoutTallyLines strips the run's count lines so
 * pane comparisons do not depend on how many files or bytes were removed.
 */
#include "tests/e2e/cleaner_session.h"

#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/delete_rule_window.h"
#include "platform/file_system.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"

#include <algorithm>

namespace zc::e2e {

// The copy is always named "Zephon Cleaner.exe", and the program's path is converted from its Unix
// form first. Waiting for the window to answer keeps later posted commands from arriving before it
// can handle them.
CleanerSession::CleanerSession(const std::string& folder, const std::string& program) {
    CreateOneDirectory(folder);
    const std::string exe = folder + "\\Zephon Cleaner.exe";
    Require(CopyOneFile(testing::WindowsPathOfUnixPath(program), exe), "the program could not be copied");
    program_ = std::make_unique<testing::RunningProgram>(exe, folder);
    Require(program_->Started(), "the program did not start");
    window_ = program_->WaitForWindow(L"ZephonCleanerMain", kPatienceMs);
    Require(window_ != nullptr, "the main window did not appear");
    Require(WaitUntilAnswering(window_), "the main window does not answer");
}

// Controls are looked up as dialog items of the main window, and a missing ID stops the scenario
// with the ID in the message.
HWND CleanerSession::Control(int id) const {
    HWND control = GetDlgItem(window_, id);
    Require(control != nullptr, "the main window has no control " + std::to_string(id));
    return control;
}

std::string CleanerSession::Status() const {
    return testing::TextOf(Control(ids::kStatusBar));
}

// The failure message reads the status again, so it may differ from the last value polled.
void CleanerSession::WaitForStatus(const std::string& status) const {
    Require(testing::WaitUntil([&] { return Status() == status; }, kPatienceMs),
            "the status pane shows \"" + Status() + "\" instead of \"" + status + "\"");
}

// PostMessageW returns at once, without waiting for the command to finish, so a dialog the command
// opens can then be driven.
void CleanerSession::ChooseMenu(int command) const {
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CleanerSession::ChooseImport(const std::string& packagePath) const {
    ChooseMenu(ids::kMenuImport);
    ChooseFile(WaitForFileDialog(ProcessId()), packagePath);
}

// The lambda stores each found handle in window, so the polled result is kept once the wait ends.
HWND CleanerSession::OpenMenuWindow(int command, const wchar_t* windowClass,
                                    const std::string& caption) const {
    ChooseMenu(command);
    HWND window = nullptr;
    Require(testing::WaitUntil(
                [&] { return (window = testing::FindTopWindow(ProcessId(), windowClass)) != nullptr; },
                kPatienceMs),
            "the window \"" + caption + "\" did not appear");
    RequireText(testing::TextOf(window), caption, "the window's caption");
    return window;
}

HWND CleanerSession::OpenDeletionWindow() const {
    return OpenMenuWindow(ids::kMenuDelete, kDeleteRuleWindowClass, "删除规则");
}

// Both the "Tips" box with its exact text and the password window's class and caption are
// required, in that order.
HWND CleanerSession::ImportAskingForPassword(const std::string& packagePath) const {
    ChooseImport(packagePath);
    ExpectMessageBox(ProcessId(), "Tips", "请在接下来的窗口中提供密码\r\n输入密码后请重新导入！");
    HWND window = nullptr;
    Require(testing::WaitUntil(
                [&] {
                    return (window = testing::FindTopWindow(ProcessId(), L"ZephonCleanerLoadPassword")) !=
                           nullptr;
                },
                kPatienceMs),
            "the password window did not appear");
    RequireText(testing::TextOf(window), "载入密码限制", "the password window's caption");
    return window;
}

void CleanerSession::OpenPage(Page page) const {
    ClickTab(Control(ids::kTabs), static_cast<int>(page));
}

// Waits for the list to fill, then takes the last item whose text equals the caption. An item that
// is already checked is refused, because the click would switch it off.
void CleanerSession::SwitchOnRule(const std::string& caption) const {
    OpenPage(Page::Programs);
    HWND list = Control(ids::kRuleList);
    Require(testing::WaitUntil([&] { return ListItemCount(list) > 0; }, kPatienceMs),
            "the rule list stays empty");
    int position = -1;
    for (int i = 0; i < ListItemCount(list); ++i) {
        if (ListItemText(list, i) == caption) {
            position = i;
        }
    }
    Require(position >= 0, "the rule list does not show \"" + caption + "\"; its first item is \"" +
                               ListItemText(list, 0) + "\"");
    Require(!IsListItemChecked(list, position), "the new rule is already switched on");
    ClickListCheckBox(list, position);
    Screenshot(window_, "rule-list");
}

// Waits first for the total line and then for the idle status, so the pane read afterwards is
// complete.
std::string CleanerSession::RunCleanupExpecting(const std::string& paneText) const {
    OpenPage(Page::Cleanup);
    PressButton(Control(ids::kRunCleanup));
    Require(testing::WaitUntil([&] { return PaneText().find(kRunTotal) != std::string::npos; }, kPatienceMs),
            "the run did not end; the cleanup pane holds\n" + PaneText());
    WaitForStatus(kIdleStatus);
    const std::string pane = PaneText();
    Require(WithoutTallyLines(pane) == paneText,
            "the cleanup pane holds\n" + pane + "\ninstead of\n" + paneText);
    Screenshot(window_, "cleanup-pane");
    return pane;
}

// Splits at CRLF and keeps the terminators. A last line without CRLF ends at the pane's end: for
// "ab\r\ncd", the first line ends at 4 and, with no further CRLF, min(npos, 4) + 2 = 6. An empty
// pane yields an empty string.
std::string WithoutTallyLines(const std::string& pane) {
    std::string kept;
    for (std::size_t start = 0; start < pane.size();) {
        const std::size_t end = std::min(pane.find("\r\n", start), pane.size() - 2) + 2;
        const std::string line = pane.substr(start, end - start);
        // rfind with position 0 tests whether the line starts with the total line's prefix.
        if (line.rfind(kRunTotal, 0) != 0 && !IsRuleTallyLine(line)) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

std::string CleanerSession::PaneText() const {
    return testing::TextOf(Control(ids::kCleanupLog));
}

// Fails the scenario if the process outlives its closed window.
void CleanerSession::Close() {
    Require(program_->CloseAndWait(window_), "the program did not end after its window was closed");
}

} // namespace zc::e2e
