// The details window of an analysis: its rows, the order a click on a column
// header gives, one window at a time, and Esc.
#include "cleaner/shell/details_window.h"
#include "platform/gbk.h"
#include "tests/support/keyboard.h"
#include "tests/support/layout_check.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace zc {
namespace {

using Rows = std::vector<std::string>;

// The owner is created without WS_VISIBLE. Each file's first field indexes report->rules, so 0 is
// 乙 and 1 is 甲; a rule's two numbers match its files, 乙 holding 2 files of 1000 + 2000 = 3000
// bytes.
class DetailsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        auto report = std::make_shared<CleanupReport>();
        report->rules = {{"乙", 2, 3000}, {"甲", 1, 10}};
        report->files = {
            {0, "C:\\b\\two.tmp", 1000}, {1, "C:\\a\\one.log", 10}, {0, "C:\\c\\three.tmp", 2000}};
        report_ = report;
    }
    void TearDown() override { DestroyWindow(owner_); }

    // The list is looked up as the details window's first child.
    static HWND ListOf(HWND details) { return GetWindow(details, GW_CHILD); }

    // Each row as "rule|path|size".
    static Rows RowsOf(HWND details) {
        HWND list = ListOf(details);
        Rows rows;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            std::string text;
            for (int column = 0; column < 3; ++column) {
                text += (column > 0 ? "|" : "") + testing::ListViewCellText(list, row, column);
            }
            rows.push_back(text);
        }
        return rows;
    }

    // A header click is faked by sending the details window the LVN_COLUMNCLICK notice the list
    // would send, with iItem -1 since no row is hit.
    static void ClickColumn(HWND details, int column) {
        NMLISTVIEW click{};
        click.hdr.hwndFrom = ListOf(details);
        click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(ListOf(details)));
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        SendMessageW(details, WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    }

    HWND owner_ = nullptr;
    std::shared_ptr<const CleanupReport> report_;
};

TEST_F(DetailsWindowTest, ListsEveryFileAndSortsByTheClickedColumn) {
    HWND details = ShowDetailsWindow(owner_, report_);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(GetWindow(details, GW_OWNER), owner_);
    // Rows start in the report's order. Sizes under 1024 bytes are shown in bytes; 2000 bytes is
    // 1.95 KB, shown with one decimal as "2.0 KB".
    EXPECT_EQ(RowsOf(details), (Rows{"乙|C:\\b\\two.tmp|1000 字节", "甲|C:\\a\\one.log|10 字节",
                                     "乙|C:\\c\\three.tmp|2.0 KB"}));
    // Column 2 sorts by size, smallest first: 10, 1000, 2000.
    ClickColumn(details, 2);
    EXPECT_EQ(RowsOf(details), (Rows{"甲|C:\\a\\one.log|10 字节", "乙|C:\\b\\two.tmp|1000 字节",
                                     "乙|C:\\c\\three.tmp|2.0 KB"}));
    ClickColumn(details, 2); // a second click reverses the order
    EXPECT_EQ(RowsOf(details).front(), "乙|C:\\c\\three.tmp|2.0 KB");
    // Column 1 sorts by path, so C:\a, C:\b and C:\c give the same order as the size sort.
    ClickColumn(details, 1);
    EXPECT_EQ(RowsOf(details), (Rows{"甲|C:\\a\\one.log|10 字节", "乙|C:\\b\\two.tmp|1000 字节",
                                     "乙|C:\\c\\three.tmp|2.0 KB"}));
    DestroyWindow(details);
}

TEST_F(DetailsWindowTest, RegistryKeysAndValuesFollowTheFilesAndSortWithThem) {
    auto report = std::make_shared<CleanupReport>(*report_);
    // The fourth number of 丙 matches its two registry entries; their size column reads "注册表", and
    // the value name after "|" stays part of the path cell.
    report->rules.push_back({"丙", 0, 0, 2});
    report->registry = {{2, "HKCU\\Software\\Z\\Recent"}, {2, "HKCU\\Software\\A|Last"}};
    HWND details = ShowDetailsWindow(owner_, report);
    ASSERT_NE(details, nullptr);
    const Rows rows = RowsOf(details);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], "丙|HKCU\\Software\\Z\\Recent|注册表");
    EXPECT_EQ(rows[4], "丙|HKCU\\Software\\A|Last|注册表");
    ClickColumn(details, 1);
    // Sorting by path puts the key under A before the one under Z.
    EXPECT_EQ(RowsOf(details)[3], "丙|HKCU\\Software\\A|Last|注册表");
    wchar_t title[128] = {};
    GetWindowTextW(details, title, 128);
    // The title adds up the three files, 3010 bytes or 2.94 KB, shown as "2.9 KB", and the two
    // registry entries.
    EXPECT_EQ(ToGbk(title), "查看详情 - 3 个文件，2.9 KB，2 个注册表项");
    DestroyWindow(details);
}

// The personal files that stayed come last, marked as kept, and sort with the rest.
TEST_F(DetailsWindowTest, PersonalFilesThatStayedFollowAsKept) {
    auto report = std::make_shared<CleanupReport>(*report_);
    report->rules.push_back({"丙", 0, 0, 1});
    // The kept personal files follow the registry rows, their rule taken from the first field (2
    // is 丙, 0 is 乙). The title still counts 3 files and 2.9 KB and names the 2 kept files apart.
    report->rules.back().keptPersonal = 2;
    report->registry = {{2, "HKCU\\Software\\Z\\Recent"}};
    report->keptPersonal = {{2, "C:\\Users\\a\\Documents\\合同.docx", 500},
                            {0, "C:\\Users\\a\\Music\\a.mp3", 9}};
    HWND details = ShowDetailsWindow(owner_, report);
    ASSERT_NE(details, nullptr);
    const Rows rows = RowsOf(details);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3], "丙|HKCU\\Software\\Z\\Recent|注册表");
    EXPECT_EQ(rows[4], "丙|C:\\Users\\a\\Documents\\合同.docx|个人文件，保留");
    EXPECT_EQ(rows[5], "乙|C:\\Users\\a\\Music\\a.mp3|个人文件，保留");
    ClickColumn(details, 1);
    EXPECT_EQ(RowsOf(details)[0], "丙|C:\\Users\\a\\Documents\\合同.docx|个人文件，保留");
    wchar_t title[128] = {};
    GetWindowTextW(details, title, 128);
    EXPECT_EQ(ToGbk(title), "查看详情 - 3 个文件，2.9 KB，1 个注册表项，保留个人文件 2 个");
    DestroyWindow(details);
}

// The window is never smaller than at first; larger, the list fills it, at
// every DPI.
TEST_F(DetailsWindowTest, GrowsFromItsFirstSizeWithTheListFillingIt) {
    HWND details = ShowDetailsWindow(owner_, report_);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(GetWindowLongW(details, GWL_STYLE) & WS_THICKFRAME);
    int dpi = 96;
    // The first pass stays at 96 DPI; each later pass changes the DPI first, then checks the
    // window at its fresh size.
    for (int next : {96, 144, 192}) {
        if (next != dpi) {
            testing::SendDpiChange(details, dpi, next);
            dpi = next;
        }
        RECT first{};
        GetWindowRect(details, &first);
        const long firstArea = testing::AreaOf(ListOf(details));
        EXPECT_EQ(testing::LayoutProblems(details), std::vector<std::string>{}) << dpi << " DPI";
        // A drag below the first size leaves the window rect unchanged, so the first size is the
        // smallest allowed.
        testing::DragToSize(details, 200, 100);
        RECT now{};
        GetWindowRect(details, &now);
        EXPECT_TRUE(EqualRect(&now, &first)) << dpi << " DPI";
        // Dragged larger, the list must cover the whole client area and at least double its first
        // area.
        testing::DragToSize(details, 1400, 900);
        RECT client{};
        GetClientRect(details, &client);
        EXPECT_EQ(testing::AreaOf(ListOf(details)), client.right * client.bottom) << dpi << " DPI";
        EXPECT_GE(testing::AreaOf(ListOf(details)), 2 * firstArea) << dpi << " DPI";
        EXPECT_EQ(testing::LayoutProblems(details), std::vector<std::string>{}) << dpi << " DPI";
        // Shrinking back to the smallest size gives the next DPI pass the first size to start
        // from.
        testing::DragToSize(details, 0, 0);
    }
    DestroyWindow(details);
}

TEST_F(DetailsWindowTest, ShowingAgainReusesTheWindowAndEscClosesIt) {
    HWND details = ShowDetailsWindow(owner_, report_);
    auto smaller = std::make_shared<CleanupReport>();
    smaller->rules = {{"丙", 1, 5}};
    smaller->files = {{0, "C:\\d.tmp", 5}};
    // A second Show returns the same window and swaps its rows for the new report's.
    EXPECT_EQ(ShowDetailsWindow(owner_, smaller), details);
    EXPECT_EQ(RowsOf(details), Rows{"丙|C:\\d.tmp|5 字节"});

    SetFocus(ListOf(details));
    // Esc is pressed through the owner's message loop, with the focus on the list; the details
    // window must be destroyed by it.
    testing::PressKey(owner_, VK_ESCAPE); // the owner's message loop
    EXPECT_FALSE(IsWindow(details));
}

} // namespace
} // namespace zc
