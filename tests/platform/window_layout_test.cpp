// Places kept at 96 DPI and shown at the window's DPI, and the check of what
// a user would see wrong in a layout.
#include "platform/dpi.h"
#include "platform/ui_font.h"
#include "platform/window_layout.h"
#include "platform/window_text.h"
#include "tests/support/layout_check.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace zc {
namespace {

// ScaleToDpi rounds up: 7 at 120 DPI is 8.75 and gives 9, and 1 at 144 is 1.5 and gives 2.
TEST(DpiScale, LengthsScaleAndComeBackRoundedUp) {
    const struct {
        int length;
        int dpi;
        int scaled;
    } lengths[] = {{12, 96, 12}, {12, 144, 18}, {12, 192, 24}, {7, 120, 9}, {1, 144, 2}, {552, 144, 828}};
    for (const auto& l : lengths) {
        EXPECT_EQ(ScaleToDpi(l.length, l.dpi), l.scaled) << l.length << " at " << l.dpi;
    }
    // For each pixel count, ScaleFromDpi has to return a 96-DPI length that scales back to at
    // least that many pixels, and that length minus 2 has to scale to fewer. So the result is at
    // most one above the smallest such length.
    for (int dpi : {96, 120, 144, 168, 192}) {
        for (int pixels = 0; pixels < 400; ++pixels) {
            const int length = ScaleFromDpi(pixels, dpi);
            ASSERT_GE(ScaleToDpi(length, dpi), pixels) << pixels << " at " << dpi;
            ASSERT_TRUE(length < 2 || ScaleToDpi(length - 2, dpi) < pixels) << pixels << " at " << dpi;
        }
    }
}

class WindowLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ICC_BAR_CLASSES registers the status bar class used in the layout-check test.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        window_ = CreateWindowExW(0, L"STATIC", L"layout", WS_OVERLAPPED | WS_CAPTION, 0, 0, 500, 400,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // A 400 by 300 client area: button 15, with right edge 450, sticks out of it, and button
        // 16, with bottom 300, reaches the status bar.
        ResizeClientArea(window_, 400, 300);
    }
    void TearDown() override { DestroyWindow(window_); }
    // The screen rectangle is mapped to window_'s client coordinates; a RECT is two POINTs in a
    // row.
    RECT PlaceOf(HWND child) const {
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // The place is given as edges and passed on as position and size: {9, 13, 64, 37} becomes 55
    // by 24 at (9, 13).
    HWND Add(const wchar_t* windowClass, const std::string& text, DWORD style, RECT place, int id) const {
        return CreateChild(window_, windowClass, text, WS_VISIBLE | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, id);
    }
    HWND window_ = nullptr;
};

// Controls that meet at 96 DPI meet at every DPI, and a DPI change brings
// back the places and the font scaled from their 96-DPI values.
TEST_F(WindowLayoutTest, PlacesAndFontFollowTheDpiAndNeighboursStillMeet) {
    // The label's right edge, 64, is the box's left edge, so the two meet at 96 DPI.
    HWND label = Add(L"STATIC", "名称:", 0, {9, 13, 64, 37}, 1);
    HWND box = Add(L"EDIT", "", 0, {64, 13, 176, 37}, 2);
    ApplyChineseFont(window_);
    int dpi = 96;
    // The DPIs go up, down, up and back to 96, so each change starts from a scaled layout and any
    // built-up rounding would show.
    for (int next : {144, 120, 192, 96}) {
        RECT suggested{0, 0, ScaleToDpi(400, next), ScaleToDpi(300, next)};
        // wParam carries the same DPI for x and y and lParam the suggested window rectangle, as
        // WM_DPICHANGED does.
        RescaleForDpi(window_, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&suggested));
        dpi = next;
        EXPECT_EQ(PlaceOf(label).right, PlaceOf(box).left) << dpi;
        const RECT expected = ScaledPlace(RECT{64, 13, 176, 37}, dpi);
        const RECT actual = PlaceOf(box);
        EXPECT_TRUE(EqualRect(&actual, &expected)) << dpi;
        // After every change the 96-DPI place stays exactly as written.
        const RECT design = DesignPlace(box);
        const RECT written{64, 13, 176, 37};
        EXPECT_TRUE(EqualRect(&design, &written)) << dpi;
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)), sizeof(font), &font);
        // A negative height is the character height: 12 at 96 DPI becomes -18 at 144.
        EXPECT_EQ(font.lfHeight, -ScaleToDpi(12, dpi));
    }
}

bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& problem : problems) {
        if (problem.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Each kind of fault is found; what a group box holds is not one.
TEST_F(WindowLayoutTest, TheCheckFindsEveryFaultAUserWouldSee) {
    // Button 11 lies inside this group box, which must not count as an overlap.
    Add(L"BUTTON", "分组", BS_GROUPBOX, {10, 10, 200, 110}, 10);
    Add(L"BUTTON", "确定", BS_PUSHBUTTON, {20, 30, 100, 62}, 11);
    // Thirty pixels wide for a long text.
    Add(L"STATIC", "这段说明文字比它的标签宽得多", 0, {10, 120, 40, 140}, 12);
    // Edits 13 and 14 share x 300 to 320 and y 20 to 34.
    Add(L"EDIT", "", 0, {220, 10, 320, 34}, 13);
    Add(L"EDIT", "", 0, {300, 20, 390, 44}, 14);
    Add(L"BUTTON", "外面", BS_PUSHBUTTON, {350, 200, 450, 232}, 15);
    Add(L"BUTTON", "底部", BS_PUSHBUTTON, {10, 270, 100, 300}, 16);
    HWND statusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                                     reinterpret_cast<HMENU>(17), nullptr, nullptr);
    ApplyChineseFont(window_);
    // WM_SIZE makes the status bar place itself along the bottom of window_.
    SendMessageW(statusBar, WM_SIZE, 0, 0);

    const std::vector<std::string> problems = testing::LayoutProblems(window_);
    EXPECT_TRUE(Mentions(problems, "Static 12 \"这段说明文字比它的标签宽得多\": its text needs"))
        << problems.size();
    EXPECT_TRUE(Mentions(problems, "Edit 13 and Edit 14 overlap"));
    EXPECT_TRUE(Mentions(problems, "Button 15 \"外面\" sticks out of the window"));
    EXPECT_TRUE(Mentions(problems, "Button 16 \"底部\" and msctls_statusbar32 17 overlap"));
    EXPECT_FALSE(Mentions(problems, "Button 11")) << "a group box holds its buttons";
    // Exactly four: nothing else in this layout may be reported.
    EXPECT_EQ(problems.size(), 4u);
}

} // namespace
} // namespace zc
