// The window "删除规则" run in the test process: a timer works it from inside
// its own modal loop, as the user's keys and the system would.
#include "cleaner/shell/delete_rule_window.h"
#include "platform/window_object.h"
#include "platform/window_text.h"
#include "tests/support/keyboard.h"
#include "tests/support/layout_check.h"
#include "tests/support/modal_action.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zc {
namespace {

// Each test gets its own temp folder with a core, a recording user interface and a visible owner
// window, destroyed in TearDown; deletions_ counts how often the window calls back after a
// deletion.
class DeleteRuleWindowTest : public ::testing::Test {
  protected:
    void TearDown() override { DestroyWindow(owner_); }
    HWND OpenWindow() const { return FindOwnedWindow(owner_, kDeleteRuleWindowClass); }
    // The tests queue their steps with testing::WhileModal before calling Show, because the steps
    // run while the window opened by Show is still open; once Show returns, the window is gone.
    void Show(const std::string& name) {
        ShowDeleteRuleWindow(owner_, core_, ui_, name, [this] { ++deletions_; });
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    testing::RecordingUserInterface ui_;
    HWND owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                  nullptr, nullptr, nullptr);
    int deletions_ = 0;
};

TEST_F(DeleteRuleWindowTest, StartsWithTheGivenNameIsOpenOnceAndKeepsItsLayoutAtEveryDpi) {
    testing::WhileModal([this] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetWindowTextGbk(GetDlgItem(window, kDeleteNameBox)), "Chrome");
        // The layout is checked at 96, 144 and 192 DPI; the last change, from 192 back to 96, is
        // not checked again.
        int dpi = 96;
        for (int next : {144, 192, 96}) {
            EXPECT_EQ(testing::LayoutProblems(window), std::vector<std::string>{}) << dpi << " DPI";
            testing::SendDpiChange(window, dpi, next);
            dpi = next;
        }
        // A second Show while the window is open must not open another one or take the new name:
        // only one window of the class is owned by owner_, and the box still holds "Chrome".
        Show("Other"); // brings the open window to the front and returns
        int owned = 0;
        for (HWND other = FindWindowExW(nullptr, nullptr, kDeleteRuleWindowClass, nullptr); other != nullptr;
             other = FindWindowExW(nullptr, other, kDeleteRuleWindowClass, nullptr)) {
            owned += GetWindow(other, GW_OWNER) == owner_ ? 1 : 0;
        }
        EXPECT_EQ(owned, 1);
        EXPECT_EQ(GetWindowTextGbk(GetDlgItem(window, kDeleteNameBox)), "Chrome");
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    Show("Chrome");
    EXPECT_EQ(OpenWindow(), nullptr);
    // Once the window has closed, its owner must be enabled again.
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

// Tab moves between the box and "删除", Enter presses "删除" and Esc closes.
TEST_F(DeleteRuleWindowTest, KeysWalkPressAndClose) {
    std::vector<std::string> visited;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        const auto nameOf = [window](HWND control) -> std::string {
            return control == GetDlgItem(window, kDeleteNameBox)  ? "名称"
                   : control == GetDlgItem(window, kDeleteButton) ? "删除"
                                                                  : "another control";
        };
        // Another program's window may have come to the front meanwhile.
        SetForegroundWindow(window);
        // The focus starts in the name box; Tab from "删除" wraps back to the box, and Shift+Tab
        // walks the same two controls in reverse.
        visited.push_back(nameOf(GetFocus()));
        visited.push_back(nameOf(testing::PressKey(window, VK_TAB)));
        visited.push_back(nameOf(testing::PressKey(window, VK_TAB)));
        visited.push_back(nameOf(testing::PressKey(window, VK_TAB, true)));
        visited.push_back(nameOf(testing::PressKey(window, VK_TAB, true)));
        // Enter presses "删除" with the name "Missing": the test then expects the error "该规则不存在！"
        // and exactly one call of the callback.
        testing::PressKey(window, VK_RETURN);
        // Posted rather than sent, so that the window's own message loop, not this timer step,
        // handles Esc and ends the modal loop.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); // left to the window's own loop
    });
    Show("Missing");
    EXPECT_EQ(visited, (std::vector<std::string>{"名称", "删除", "名称", "删除", "名称"}));
    EXPECT_EQ(ui_.messages, (testing::Messages{{"该规则不存在！", "ERROR"}}));
    EXPECT_EQ(deletions_, 1);
    EXPECT_EQ(OpenWindow(), nullptr);
}

} // namespace
} // namespace zc
