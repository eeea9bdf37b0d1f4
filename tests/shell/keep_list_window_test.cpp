// The window "保留列表" run in the test process: a timer works it from inside
// its own modal loop, as the user's keys and clicks would.
#include "cleaner/shell/keep_list_window.h"
#include "cleaner/store/keep_list_file.h"
#include "platform/window_object.h"
#include "tests/support/layout_check.h"
#include "tests/support/modal_action.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using Entries = std::vector<std::u16string>;

// Each test gets a fresh temporary folder, a core over it and a visible owner window, which
// TearDown destroys. Members are built in declaration order, so core_ takes folder_'s path before
// owner_ exists.
class KeepListWindowTest : public ::testing::Test {
  protected:
    // The constructor body runs after all three members are built, so the layout is created inside
    // a folder that already exists.
    KeepListWindowTest() { core_.CreateLayout(); }
    void TearDown() override { DestroyWindow(owner_); }
    // Returns nullptr while no keep list window is open under owner_. Tests use this to check that
    // the window went away.
    HWND OpenWindow() const { return FindOwnedWindow(owner_, kKeepListWindowClass); }

    // The read failure flag is dropped, so the test sees only the entries that ReadKeepListFile
    // returns.
    Entries Stored() const {
        bool readFailed = false;
        return ReadKeepListFile(core_, readFailed);
    }
    // LB_GETTEXTLEN leaves out the terminator, so the buffer gets one extra unit. The resize to
    // LB_GETTEXT's returned count then removes that terminator again, and each 16-bit wchar_t
    // becomes one char16_t.
    static Entries Shown(HWND window) {
        HWND list = GetDlgItem(window, kKeepListBox);
        Entries shown;
        const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            shown.emplace_back(text.begin(), text.end());
        }
        return shown;
    }
    // The cast needs char16_t and wchar_t to be the same 16-bit unit, which they are on Windows.
    static void Type(HWND window, const std::u16string& text) {
        SetWindowTextW(GetDlgItem(window, kKeepEntryBox), reinterpret_cast<const wchar_t*>(text.c_str()));
    }
    // Sends exactly the WM_COMMAND a real click sends: the button's id with BN_CLICKED, and the
    // button's handle in lParam.
    static void Click(HWND window, int button) {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    HWND owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                  nullptr, nullptr, nullptr);
};

TEST_F(KeepListWindowTest, ShowsTheListIsOpenOnceAndKeepsItsLayoutAtEveryDpi) {
    ASSERT_TRUE(WriteKeepListFile(core_, {u"D:\\Work", u"C:\\\uD55C\uAE00"}));
    testing::WhileModal([this] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Shown(window), (Entries{u"D:\\Work", u"C:\\\uD55C\uAE00"}));
        int dpi = 96;
        // Checks the layout at the current DPI and then moves to the next. The checks run at 96,
        // 144 and 192, and the last change returns the window to 96.
        for (int next : {144, 192, 96}) {
            EXPECT_EQ(testing::LayoutProblems(window), std::vector<std::string>{}) << dpi << " DPI";
            testing::SendDpiChange(window, dpi, next);
            dpi = next;
        }
        ShowKeepListWindow(owner_, core_); // brings the open window to the front and returns
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    // This call opens the window and its modal loop. The lambda above runs inside that loop, and
    // the call returns only after the lambda's WM_CLOSE.
    ShowKeepListWindow(owner_, core_);
    EXPECT_EQ(OpenWindow(), nullptr);
    // Once the modal window has closed, the owner must be enabled again.
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(KeepListWindowTest, AddsCheckedEntriesRefusesRelativePathsWithTheReasonAndRemovesTheSelectedOne) {
    std::string refusal;
    std::string duplicate;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        Type(window, u"D:\\Work\\*.log;*.tmp");
        Click(window, kKeepAddButton);
        // The entry box is emptied after a successful add.
        EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(window, kKeepEntryBox)), 0);
        Type(window, u"C:\\\uD55C\uAE00");
        SendMessageW(window, WM_COMMAND, IDOK, 0); // Enter
        Type(window, u"Work\\a.txt");
        testing::AnswerNextMessageBox(IDOK, refusal);
        Click(window, kKeepAddButton);
        // This differs from the first entry only in letter case. The refusal shows that entries
        // are compared without regard to case.
        Type(window, u"d:\\work\\*.LOG;*.tmp");
        testing::AnswerNextMessageBox(IDOK, duplicate);
        Click(window, kKeepAddButton);
        EXPECT_EQ(Shown(window), (Entries{u"D:\\Work\\*.log;*.tmp", u"C:\\\uD55C\uAE00"}));

        SendMessageW(GetDlgItem(window, kKeepListBox), LB_SETCURSEL, 0, 0);
        Click(window, kKeepRemoveButton);
        EXPECT_EQ(Shown(window), Entries{u"C:\\\uD55C\uAE00"});
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    ShowKeepListWindow(owner_, core_);
    // rfind with a start position of 0 checks only whether the refusal begins with the expected
    // text.
    EXPECT_EQ(refusal.rfind("未加入保留列表：这是相对路径", 0), 0u) << refusal;
    EXPECT_EQ(duplicate, "保留列表中已有这一项。");
    // The window has closed by this point, so the file holds what the removal left.
    EXPECT_EQ(Stored(), Entries{u"C:\\\uD55C\uAE00"});
}

} // namespace
} // namespace zc
