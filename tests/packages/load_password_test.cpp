/*
 * Exercises the load-password check and its window against a locked rule package left where an
 * import unpacks it. PlaceLockedRule writes the package members into Rules\Temp\temp.
 * CheckLoadPassword, wrapped by Check, tests the typed text against the key the script was sealed
 * with and reports through the sink into shown_. On success it sets the shared LoadPassVerified
 * mark to the rule name plus "PASS" and keeps the password under that name in Rules.zcd. The
 * window tests reach the same check by clicking its controls, so every outcome is read from
 * shown_, the mark and the stored value.
 */
#include "cleaner/packages/load_password.h"

#include "cleaner/packages/load_pass_mark.h"
#include "cleaner/packages/load_password_window.h"
#include "cleaner/store/cleaner_core.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/window_text.h"
#include "tests/packages/package_files.h"
#include "tests/support/keyboard.h"
#include "tests/support/layout_check.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::Messages;

// The sink receives this once for each refused password, and also when the window closes without a
// successful check.
const testing::ShownMessage kWrong{"密码错误，导入失败！", "ERROR"};
// Shown for an accepted password; it has the same "ERROR" caption as kWrong, so only the text
// tells the two apart.
const testing::ShownMessage kRight{"密码正确，请重新导入即可！", "ERROR"};

class LoadPasswordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core_.CreateLayout();
        // LoadPassVerified returns state that outlives a single test, so it is emptied here;
        // otherwise a mark left by an earlier test would break the expectations of an empty mark.
        LoadPassVerified().clear();
    }

    // What an import of a locked package leaves in the unpack folder.
    void PlaceLockedRule(const std::string& name, const std::string& script, const std::string& password) {
        testing::RuleSpec rule;
        rule.name = name;
        // The LockLoad line of the member text, which makes the package one that needs a password
        // to load.
        rule.lockLoad = "True";
        rule.script = script;
        // The script is sealed with this key, so this is the password Check must be given to
        // succeed.
        rule.scriptKey = password;
        // Every call writes into the same folder under the same member names, so placing a second
        // rule overwrites the first rule's members.
        CreateOneDirectory(folder_ / "Rules\\Temp\\temp");
        for (const ArchiveMember& member : testing::PackageMembers(rule)) {
            WriteFileBytes(folder_ / "Rules\\Temp\\temp\\" + member.name, member.bytes);
        }
    }

    bool Check(const std::string& password) { return CheckLoadPassword(core_, password, sink_); }
    std::string StoredPassword(const std::string& name) const {
        // The password lives in the section named after the rule, under the key LoadPass.
        return ReadIniValue(folder_ / "Bin\\Config\\Rules.zcd", name, "LoadPass");
    }

    testing::TempFolder folder_;
    // folder_ is declared before core_, so it is built first and its path is ready when core_
    // takes it.
    CleanerCore core_{folder_.Path()};
    Messages shown_;
    // Records every message in order, so the tests compare the whole sequence, repeats included.
    MessageSink sink_ = [this](const std::string& text, const std::string& caption) {
        shown_.emplace_back(text, caption);
    };
};

TEST_F(LoadPasswordTest, WrongPasswordsChangeNothing) {
    PlaceLockedRule("Chrome", "RMF C:\\a.txt", "secret");
    // Empty, a different case, a trailing blank and a prefix: each differs from "secret", and each
    // must be refused with exactly one message.
    for (const char* password : {"", "Secret", "secret ", "secre"}) {
        shown_.clear();
        EXPECT_FALSE(Check(password)) << password;
        EXPECT_EQ(shown_, Messages{kWrong}) << password;
    }
    EXPECT_EQ(LoadPassVerified(), "");
    // A refused password writes nothing, so Rules.zcd is never even created.
    EXPECT_FALSE(FileExists(folder_ / "Bin\\Config\\Rules.zcd"));
}

TEST_F(LoadPasswordTest, RightPasswordMarksTheRuleAndStoresThePassword) {
    PlaceLockedRule("Chrome", "ECHO start\r\nRMR C:\\cache", "secret");
    EXPECT_TRUE(Check("secret"));
    EXPECT_EQ(shown_, Messages{kRight});
    EXPECT_EQ(LoadPassVerified(), "ChromePASS");
    EXPECT_EQ(StoredPassword("Chrome"), "secret");

    // A second rule replaces the mark of the first.
    PlaceLockedRule("Edge", "RML C:\\x|*.tmp", "other");
    EXPECT_TRUE(Check("other"));
    EXPECT_EQ(LoadPassVerified(), "EdgePASS");
    // Chrome's stored password stays; only the mark moves to the newer rule.
    EXPECT_EQ(StoredPassword("Chrome"), "secret");
}

TEST_F(LoadPasswordTest, FailsWithoutAPendingPackageOrWithoutScriptCommands) {
    // Nothing is placed yet, so there is no package to check and the answer is false with kWrong.
    EXPECT_FALSE(Check("secret"));
    // A script of only ECHO and GETREG lines counts as having no commands, so even the right key
    // is refused.
    PlaceLockedRule("Chrome", "ECHO only\r\nGETREG x", "secret");
    EXPECT_FALSE(Check("secret"));
    EXPECT_EQ(shown_, (Messages{kWrong, kWrong}));
    EXPECT_EQ(LoadPassVerified(), "");
}

class LoadPasswordWindowTest : public LoadPasswordTest {
  protected:
    void TearDown() override {
        // Most tests close the window themselves; IsWindow keeps TearDown from destroying a handle
        // that is already gone.
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
    }

    void TypeAndConfirm(const std::string& password) {
        SetWindowTextGbk(GetDlgItem(window_, load_password_ids::kPassword), password);
        // SendMessageW runs the click before it returns, so the check and its message are done
        // when TypeAndConfirm returns.
        SendMessageW(GetDlgItem(window_, load_password_ids::kConfirm), BM_CLICK, 0, 0);
    }

    HWND window_ = nullptr;
};

TEST_F(LoadPasswordWindowTest, ShowsItsCaptionAndControls) {
    window_ = CreateLoadPasswordWindow(nullptr, core_, sink_);
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(GetWindowTextGbk(window_), "载入密码限制");
    EXPECT_EQ(GetWindowTextGbk(GetDlgItem(window_, load_password_ids::kCancel)), "取消");
    EXPECT_EQ(GetWindowTextGbk(GetDlgItem(window_, load_password_ids::kConfirm)), "确定");
    HWND edit = GetDlgItem(window_, load_password_ids::kPassword);
    RECT box{};
    GetWindowRect(edit, &box);
    // The RECT's two corners are taken as two POINTs and converted from screen coordinates to the
    // window's client coordinates.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.right, 376);
    EXPECT_EQ(box.top, 8);
    EXPECT_NE(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD, 0) << "the password is hidden";
}

// Whatever the DPI, the prompt stays beside the box and the notice is read to
// its last line.
TEST_F(LoadPasswordWindowTest, KeepsItsLayoutAtEveryDpiAndOpensOverItsOwner) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED, 200, 100, 600, 400, nullptr, nullptr,
                                 nullptr, nullptr);
    window_ = CreateLoadPasswordWindow(owner, core_, sink_);
    ASSERT_NE(window_, nullptr);
    RECT frame{};
    GetWindowRect(window_, &frame);
    // The owner spans 200 to 800 across and 100 to 500 down, so its centre is (500, 300); halving
    // odd sums in integers allows one pixel off.
    EXPECT_LE(std::abs((frame.left + frame.right) / 2 - 500), 1);
    EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - 300), 1);
    int dpi = 96;
    // Each pass checks the layout at the current DPI and then moves on: 96, 144, 192, then 120,
    // which the check after the loop covers.
    for (int next : {144, 192, 120}) {
        EXPECT_EQ(testing::LayoutProblems(window_), std::vector<std::string>{}) << dpi << " DPI";
        testing::SendDpiChange(window_, dpi, next);
        dpi = next;
    }
    EXPECT_EQ(testing::LayoutProblems(window_), std::vector<std::string>{}) << dpi << " DPI";
    // Both are destroyed here, so TearDown finds window_ already gone.
    DestroyWindow(window_);
    DestroyWindow(owner);
}

TEST_F(LoadPasswordWindowTest, WrongThenRightPasswordAndClosingAfterSuccessSaysNothingWrong) {
    PlaceLockedRule("Chrome", "RMF C:\\a.txt", "secret");
    window_ = CreateLoadPasswordWindow(nullptr, core_, sink_);
    ASSERT_NE(window_, nullptr);
    TypeAndConfirm("wrong");
    EXPECT_TRUE(IsWindow(window_)) << "the window stays open for another try";
    TypeAndConfirm("secret");
    // A wrong try after a success still shows kWrong but leaves the mark in place.
    TypeAndConfirm("wrong again");
    EXPECT_EQ(LoadPassVerified(), "ChromePASS");
    SendMessageW(GetDlgItem(window_, load_password_ids::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
    // Three messages for three confirms: cancelling after the success adds none.
    EXPECT_EQ(shown_, (Messages{kWrong, kRight, kWrong}));
    EXPECT_EQ(StoredPassword("Chrome"), "secret");
}

TEST_F(LoadPasswordWindowTest, ClosingWithoutASuccessfulCheckSaysTheImportFailed) {
    PlaceLockedRule("Chrome", "RMF C:\\a.txt", "secret");
    window_ = CreateLoadPasswordWindow(nullptr, core_, sink_);
    TypeAndConfirm("wrong");
    // Closing after only a failed try adds a second kWrong for the failed import.
    SendMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(shown_, (Messages{kWrong, kWrong}));

    shown_.clear();
    window_ = CreateLoadPasswordWindow(nullptr, core_, sink_);
    // Cancelling with no try at all still reports the failed import once.
    SendMessageW(GetDlgItem(window_, load_password_ids::kCancel), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(shown_, Messages{kWrong});
}

// Tab walks the box and both buttons in reading order, Enter presses "确定"
// and Esc presses "取消".
TEST_F(LoadPasswordWindowTest, KeysWalkConfirmAndCancel) {
    PlaceLockedRule("Chrome", "RMF C:\\a.txt", "secret");
    window_ = CreateLoadPasswordWindow(nullptr, core_, sink_);
    ASSERT_NE(window_, nullptr);
    const auto press = [this](WPARAM key, bool shift) {
        return GetDlgCtrlID(testing::PressDialogKey(window_, key, shift));
    };
    using ids = std::vector<int>;
    // Focus starts in the password box.
    ids visited{GetDlgCtrlID(GetFocus())};
    // Three forward Tabs wrap back to the box; the final Shift+Tab steps back one control.
    for (bool shift : {false, false, false, true}) {
        visited.push_back(press(VK_TAB, shift));
    }
    // Cancel comes before confirm in the tab order.
    EXPECT_EQ(visited,
              (ids{load_password_ids::kPassword, load_password_ids::kCancel, load_password_ids::kConfirm,
                   load_password_ids::kPassword, load_password_ids::kConfirm}));

    SetFocus(GetDlgItem(window_, load_password_ids::kPassword));
    SetWindowTextGbk(GetDlgItem(window_, load_password_ids::kPassword), "secret");
    // Enter confirms "secret", which gives kRight.
    press(VK_RETURN, false);
    EXPECT_EQ(shown_, Messages{kRight});
    press(VK_ESCAPE, false);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(LoadPasswordWindowTest, OwnerIsEnabledAgainWhenTheWindowCloses) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    window_ = CreateLoadPasswordWindow(owner, core_, sink_);
    // The test disables the owner itself, as a modal caller would, so closing the window must be
    // what enables it again.
    EnableWindow(owner, FALSE);
    SendMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

} // namespace
} // namespace zc
