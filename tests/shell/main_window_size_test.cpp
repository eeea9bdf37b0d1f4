// The main window a user drags larger or maximises: its first size is its
// smallest, the rule list and the cleanup pane take the room, and the next
// start opens as the window closed.
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/main_window.h"
#include "cleaner/store/config_values.h"
#include "platform/dpi.h"
#include "platform/window_layout.h"
#include "platform/window_text.h"
#include "tests/script/rule_installer.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zc {
namespace {

// Nothing listens there: the notice requests fail at once.
constexpr const char* kNoNoticeServer = "http://127.0.0.1:9";

using Edges = std::vector<LONG>;

Edges EdgesOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

LONG Width(const RECT& rect) {
    return rect.right - rect.left;
}

LONG Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// The controls whose places the growth decides, in client coordinates.
struct Places {
    RECT client, tabs, status, search, list, contents, pane, run, clear;
};

// A library of one rule, so that "应用程序" shows its list and contents box.
class MainWindowSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof(controls),
                                      ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        core_.CreateLayout();
        testing::InstallRule(core_, "A", "ECHO a\r\n");
        Start();
    }
    void TearDown() override {
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
    }
    // Creates the window, as the program's start does, and fills the rule list.
    void Start() {
        window_ = MainWindow::Create(GetModuleHandleW(nullptr), core_, kNoNoticeServer);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(testing::WaitUntil([this] {
            return GetWindowTextGbk(GetDlgItem(window_, ids::kStatusBar)) == "[系统状态]待命Ing...";
        }));
        testing::ClickTab(window_, 1);
        ASSERT_TRUE(Shown(ids::kRuleContents));
    }
    bool Shown(int id) const {
        return (GetWindowLongW(GetDlgItem(window_, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Closes the window as the user does, which keeps its placement.
    void Close() {
        SendMessageW(window_, WM_CLOSE, 0, 0);
        ASSERT_FALSE(IsWindow(window_));
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    RECT PlaceOf(int id) const {
        RECT rect{};
        GetWindowRect(GetDlgItem(window_, id), &rect);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    Places PlacesNow() const {
        Places places{};
        GetClientRect(window_, &places.client);
        places.tabs = PlaceOf(ids::kTabs);
        places.status = PlaceOf(ids::kStatusBar);
        places.search = PlaceOf(ids::kRuleSearch);
        places.list = PlaceOf(ids::kRuleList);
        places.contents = PlaceOf(ids::kRuleContents);
        places.pane = PlaceOf(ids::kCleanupLog);
        places.run = PlaceOf(ids::kRunCleanup);
        places.clear = PlaceOf(ids::kClearLog);
        return places;
    }
    RECT Outer() const {
        RECT rect{};
        GetWindowRect(window_, &rect);
        return rect;
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    HWND window_ = nullptr;
};

// At 96, 144 and 192 DPI: the window cannot be made smaller than its first
// size; at 1400 x 900 (scaled) the tab control fills the client area above
// the status bar, the rule list and the contents box share the extra height
// below the search row, the list takes the extra width, the pane takes the
// room with the buttons where they were beside it, nothing overlaps or
// leaves the window; back at the first size every control is where it was.
TEST_F(MainWindowSizeTest, GrowsFromItsFirstSizeAtEveryDpi) {
    const LONG style = GetWindowLongW(window_, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    int dpi = WindowDpi(window_);
    ASSERT_EQ(dpi, 96);
    for (int next : {96, 144, 192}) {
        if (next != dpi) {
            testing::SendDpiChange(window_, dpi, next);
            dpi = next;
        }
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        EXPECT_EQ(testing::LayoutProblemsOnEveryPage(window_), std::vector<std::string>{}) << "first size";
        const Places first = PlacesNow();
        const RECT firstOuter = Outer();
        EXPECT_EQ(first.client.right, ScaleToDpi(552, dpi));
        EXPECT_EQ(EdgesOf(first.list), EdgesOf(ScaledPlace(RECT{8, 56, 536, 206}, dpi)));

        testing::DragToSize(window_, 300, 200);
        EXPECT_EQ(EdgesOf(Outer()), EdgesOf(firstOuter)) << "the first size is the smallest";

        // At 200 percent the display is smaller than that: the window gets what the system allows.
        testing::DragToSize(window_, 1400, 900);
        EXPECT_EQ(Width(Outer()), std::min(ScaleToDpi(1400, dpi), GetSystemMetrics(SM_CXMAXTRACK)));
        EXPECT_EQ(Height(Outer()), std::min(ScaleToDpi(900, dpi), GetSystemMetrics(SM_CYMAXTRACK)));
        EXPECT_EQ(testing::LayoutProblemsOnEveryPage(window_), std::vector<std::string>{}) << "large size";
        testing::ClickTab(window_, 1);
        ASSERT_TRUE(Shown(ids::kRuleContents));
        const Places large = PlacesNow();
        const LONG wider = large.client.right - first.client.right;
        const LONG taller = large.client.bottom - first.client.bottom;

        EXPECT_EQ(EdgesOf(large.tabs), (Edges{0, 0, large.client.right, large.status.top}));
        EXPECT_EQ(large.status.bottom, large.client.bottom);
        EXPECT_EQ(EdgesOf(large.search), EdgesOf(first.search));
        EXPECT_EQ(Width(large.list), Width(first.list) + wider);
        EXPECT_EQ(Width(large.contents), Width(first.contents) + wider);
        EXPECT_EQ(large.list.top, first.list.top);
        EXPECT_LE(std::abs((Height(large.list) - Height(first.list)) -
                           (Height(large.contents) - Height(first.contents))),
                  1)
            << "the list and the contents box share the extra height";
        EXPECT_EQ(large.contents.top - large.list.bottom, first.contents.top - first.list.bottom);
        EXPECT_EQ(large.tabs.bottom - large.contents.bottom, first.tabs.bottom - first.contents.bottom);
        EXPECT_EQ(EdgesOf(large.run), EdgesOf(first.run)) << "beside the pane's top";
        EXPECT_EQ(large.pane.bottom - large.clear.bottom, first.pane.bottom - first.clear.bottom);
        EXPECT_EQ(large.clear.left, first.clear.left);
        EXPECT_EQ(EdgesOf(large.pane), (Edges{first.pane.left, first.pane.top, first.pane.right + wider,
                                              first.pane.bottom + taller}));

        const long listArea = testing::AreaOf(GetDlgItem(window_, ids::kRuleList));
        const long paneArea = testing::AreaOf(GetDlgItem(window_, ids::kCleanupLog));
        const long firstListArea = Width(first.list) * Height(first.list);
        const long firstPaneArea = Width(first.pane) * Height(first.pane);
        EXPECT_GE(listArea, 2 * firstListArea);
        EXPECT_GE(paneArea, 2 * firstPaneArea);
        std::printf("%d DPI: rule list %ld -> %ld, cleanup pane %ld -> %ld square pixels\n", dpi,
                    firstListArea, listArea, firstPaneArea, paneArea);

        testing::DragToSize(window_, 0, 0);
        EXPECT_EQ(EdgesOf(Outer()), EdgesOf(firstOuter));
        const Places back = PlacesNow();
        for (const auto& [now, before] : {std::pair{back.tabs, first.tabs},
                                          {back.list, first.list},
                                          {back.contents, first.contents},
                                          {back.pane, first.pane},
                                          {back.clear, first.clear},
                                          {back.status, first.status}}) {
            EXPECT_EQ(EdgesOf(now), EdgesOf(before));
        }
    }
}

// A window dragged larger keeps its extra room, scaled, when it moves to a
// monitor of another DPI, and its smallest size follows the DPI.
TEST_F(MainWindowSizeTest, ADpiChangeScalesTheRoomBeyondTheFirstSize) {
    RECT first{};
    GetClientRect(window_, &first);
    testing::DragToSize(window_, 1000, 700);
    RECT large{};
    GetClientRect(window_, &large);
    testing::SendDpiChange(window_, 96, 192);
    RECT scaled{};
    GetClientRect(window_, &scaled);
    EXPECT_EQ(scaled.right, ScaleToDpi(552, 192) + 2 * (large.right - first.right));
    EXPECT_EQ(testing::LayoutProblemsOnEveryPage(window_), std::vector<std::string>{});
    testing::DragToSize(window_, 0, 0);
    GetClientRect(window_, &scaled);
    EXPECT_EQ(scaled.right, ScaleToDpi(552, 192));
}

// Closed at a size and place, or maximised, the window opens so again; a
// start that asks for a minimised window gets one.
TEST_F(MainWindowSizeTest, TheNextStartOpensAsTheWindowClosed) {
    const struct {
        bool maximised;
        int showCommand;
        bool zoomed;
        bool iconic;
    } cases[] = {
        {false, SW_SHOWNORMAL, false, false},
        {true, SW_SHOWNORMAL, true, false},
        {true, SW_SHOWDEFAULT, true, false},
        {true, SW_SHOWMINNOACTIVE, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.maximised ? "maximised" : "not maximised") + ", show command " +
                     std::to_string(c.showCommand));
        ShowWindow(window_, SW_SHOWNORMAL);
        SetWindowPos(window_, nullptr, 120, 90, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
        if (c.maximised) {
            ShowWindow(window_, SW_MAXIMIZE);
        }
        ASSERT_EQ(IsZoomed(window_) != FALSE, c.maximised);
        Close();

        Start();
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(window_, &placement);
        EXPECT_EQ(EdgesOf(placement.rcNormalPosition), (Edges{120, 90, 1120, 790}));
        MainWindow::ShowAtStart(window_, c.showCommand);
        EXPECT_EQ(IsZoomed(window_) != FALSE, c.zoomed);
        EXPECT_EQ(IsIconic(window_) != FALSE, c.iconic);
        if (c.zoomed) {
            EXPECT_EQ(testing::LayoutProblemsOnEveryPage(window_), std::vector<std::string>{});
            testing::ClickTab(window_, 1);
            EXPECT_GE(testing::AreaOf(GetDlgItem(window_, ids::kRuleList)), 2 * 528 * 150);
        }
    }
}

// A place on no monitor there is now, or smaller than the first size, is
// not taken as it stands.
TEST_F(MainWindowSizeTest, APlaceOffEveryMonitorOrTooSmallIsNotTaken) {
    const RECT firstOuter = Outer();
    const struct {
        WindowPlace kept;
        Edges opened;
    } cases[] = {
        {{-30000, -30000, -29000, -29300, false}, EdgesOf(firstOuter)},
        {{-30000, -30000, -29000, -29300, true}, EdgesOf(firstOuter)},
        {{60, 70, 100, 100, false}, {60, 70, 60 + Width(firstOuter), 70 + Height(firstOuter)}},
    };
    for (const auto& c : cases) {
        Close();
        WriteWindowPlace(core_, c.kept);
        Start();
        EXPECT_EQ(EdgesOf(Outer()), c.opened) << c.kept.left;
        MainWindow::ShowAtStart(window_, SW_SHOWNORMAL);
        EXPECT_FALSE(IsZoomed(window_)) << c.kept.left;
    }
}

} // namespace
} // namespace zc
