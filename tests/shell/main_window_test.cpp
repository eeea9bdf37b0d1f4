// The main window created in the test process: layout, menus, status texts
// and shutdown.
#include "cleaner/library/winapp2_files.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/cookie_keep_window.h"
#include "cleaner/shell/keep_list_window.h"
#include "cleaner/shell/main_window.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/registration_list.h"
#include "cleaner/store/store_paths.h"
#include "platform/profile.h"
#include "platform/file_system.h"
#include "platform/dpi.h"
#include "platform/gbk.h"
#include "platform/window_object.h"
#include "platform/window_text.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/keyboard.h"
#include "tests/script/rule_installer.h"
#include "tests/support/layout_check.h"
#include "tests/support/modal_action.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zc {
namespace {

// Reads an item's text by position into a 128-unit buffer and converts it to GBK. A separator
// yields an empty string, and longer text is cut short.
std::string MenuText(HMENU menu, int position) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    return ToGbk(text);
}

// Lists every item in position order, separators included, so a hidden item shows up as a missing
// entry.
std::vector<std::string> MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        texts.push_back(MenuText(menu, i));
    }
    return texts;
}

// Nothing listens there: the notice requests fail at once.
constexpr const char* kNoNoticeServer = "http://127.0.0.1:9";

// Each test creates the window against a notice server that refuses at once. TearDown destroys the
// window only if it still exists, because the exit and close tests destroy it themselves.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof(controls),
                                      ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        // Create returns before the first start has ended. Tests that write options first wait for
        // the idle status text.
        window_ = MainWindow::Create(GetModuleHandleW(nullptr), core_, kNoNoticeServer);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
    }
    std::string StatusText() const { return GetWindowTextGbk(GetDlgItem(window_, ids::kStatusBar)); }
    // Polls the status bar until it shows the idle text that ends the first start.
    bool WaitForIdle() const {
        return testing::WaitUntil([this] { return StatusText() == "[系统状态]待命Ing..."; });
    }
    // Maps the control's screen rectangle into the main window's client coordinates. Both corners
    // of the RECT are converted as two POINTs.
    RECT ClientRectOf(int id) const {
        RECT rect{};
        GetWindowRect(GetDlgItem(window_, id), &rect);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    HWND window_ = nullptr;
};

TEST_F(MainWindowTest, FirstStartCreatesTheLayoutAndEndsIdle) {
    ASSERT_TRUE(WaitForIdle()) << StatusText();
    // Each folder listed here must have been created by the first start.
    for (const char* directory : {"Bin", "Bin\\Config", "Bin\\Style", "Rules", "Rules\\Program",
                                  "Rules\\System", "Rules\\Auto", "Rules\\Temp", "Rules\\Bukkit"}) {
        EXPECT_TRUE(IsDirectory(folder_ / directory)) << directory;
    }
}

TEST_F(MainWindowTest, ShowsOnlyTheVisibleMenuItems) {
    HMENU bar = GetMenu(window_);
    // Only the visible items may be present. An item that is hidden would appear in these lists as
    // an extra entry.
    EXPECT_EQ(MenuTexts(bar), (std::vector<std::string>{"常规", "关于"}));
    EXPECT_EQ(MenuTexts(GetSubMenu(bar, 0)),
              (std::vector<std::string>{"加入规则", "删除规则", "更新 Winapp2 规则库", "打开日志文件夹",
                                        "总是跳过正在运行的程序", "保护个人文件", "清理方式",
                                        "恢复已清理的文件...", "保留列表...", "Cookie 保留列表...", "退出"}));
    EXPECT_EQ(MenuTexts(GetSubMenu(bar, 1)), (std::vector<std::string>{"作者", "关于软件"}));
    // The command ids of the first general item and the second about item are fixed, so commands
    // sent by id reach them.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 0), static_cast<UINT>(ids::kMenuImport));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 1), 1), static_cast<UINT>(ids::kMenuAbout));
}

// A person's files are guarded until the question that names what may then go
// is answered Yes; guarding them again asks nothing.
TEST_F(MainWindowTest, TheGuardOfPersonalFilesIsTurnedOffOnlyAfterAQuestion) {
    const HMENU general = GetSubMenu(GetMenu(window_), 0);
    const auto guarded = [general] {
        return (GetMenuState(general, ids::kMenuGuardPersonalFiles, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    const auto toggle = [this] {
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kMenuGuardPersonalFiles, 0), 0);
    };
    // The guard is on from the start, even before the first start has ended.
    EXPECT_TRUE(guarded());
    ASSERT_TRUE(WaitForIdle()) << "the first start has made Bin\\Config";

    std::string question;
    // Answering No must leave both the menu check and the stored option on, and the question must
    // name the programs whose files would then go.
    testing::AnswerNextMessageBox(IDNO, question);
    toggle();
    EXPECT_NE(question.find("QQ、微信和企业微信"), std::string::npos) << question;
    EXPECT_TRUE(guarded());
    EXPECT_TRUE(GuardsPersonalFiles(core_));

    // Only a Yes turns the guard off, in both the menu and the store.
    testing::AnswerNextMessageBox(IDYES, question);
    toggle();
    EXPECT_FALSE(guarded());
    EXPECT_FALSE(GuardsPersonalFiles(core_));

    // No answer is arranged here, because turning the guard back on asks nothing.
    toggle();
    EXPECT_TRUE(guarded());
    EXPECT_TRUE(GuardsPersonalFiles(core_));
}

TEST_F(MainWindowTest, TheCleaningMethodIsChosenInTheMenuAndKeptInTheOptions) {
    const HMENU general = GetSubMenu(GetMenu(window_), 0);
    const std::vector<std::string> items = MenuTexts(general);
    // The submenu is found through its text's position, so the test does not depend on where it
    // sits in the menu.
    const HMENU method = GetSubMenu(
        general, static_cast<int>(std::find(items.begin(), items.end(), "清理方式") - items.begin()));
    // The empty string is the separator between the two methods and the day choices.
    EXPECT_EQ(MenuTexts(method),
              (std::vector<std::string>{"直接删除", "可恢复", "", "隔离区保留 1 天", "隔离区保留 3 天",
                                        "隔离区保留 7 天", "隔离区保留 14 天", "隔离区保留 30 天",
                                        "隔离区保留 90 天"}));
    const auto checked = [method](int id) {
        return (GetMenuState(method, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_TRUE(checked(ids::kMenuCleanByDeleting));
    EXPECT_FALSE(checked(ids::kMenuCleanRecoverably));
    // The offset counts day items from the first. Offset 2 is the third choice, 7 days, and offset
    // 4 below is 30 days.
    EXPECT_TRUE(checked(ids::kMenuQuarantineDays + 2)) << "7 days";

    // Writing the options needs Bin\Config, so the test waits for the first start to end.
    ASSERT_TRUE(WaitForIdle()) << "the first start has made Bin\\Config";
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kMenuCleanRecoverably, 0), 0);
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kMenuQuarantineDays + 4, 0), 0);
    const CleaningMethod chosen = ReadCleaningMethod(core_);
    EXPECT_TRUE(chosen.recoverable);
    EXPECT_EQ(chosen.days, 30);
    EXPECT_FALSE(checked(ids::kMenuCleanByDeleting));
    EXPECT_TRUE(checked(ids::kMenuCleanRecoverably));
    EXPECT_FALSE(checked(ids::kMenuQuarantineDays + 2));
    EXPECT_TRUE(checked(ids::kMenuQuarantineDays + 4));

    // Going back to direct deletion changes only the recoverable flag. The 30 days chosen earlier
    // stay stored.
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kMenuCleanByDeleting, 0), 0);
    EXPECT_FALSE(ReadCleaningMethod(core_).recoverable);
    EXPECT_EQ(ReadCleaningMethod(core_).days, 30);
}

// Reads each entry into a 64-unit buffer and converts it to GBK.
std::vector<std::string> ComboTexts(HWND box) {
    std::vector<std::string> texts;
    const auto count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(ToGbk(text));
    }
    return texts;
}

TEST_F(MainWindowTest, TheAgeChoiceShowsAndKeepsTheDaysOfTheOptions) {
    HWND box = GetDlgItem(window_, ids::kAgeChoice);
    EXPECT_EQ(ComboTexts(box), (std::vector<std::string>{"全部", "1 天前", "7 天前", "30 天前"}));
    // Index 0, "全部", is selected before anything is stored.
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);

    ASSERT_TRUE(WaitForIdle()) << "the first start has made Bin\\Config";
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the test sends the notification a user's choice
    // would produce.
    SendMessageW(box, CB_SETCURSEL, 2, 0);
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kAgeChoice, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
    EXPECT_EQ(ReadAgeLimitDays(core_), 7);

    // Days set outside the window (by hand) are shown as they are, not as another choice.
    WriteAgeLimitDays(core_, 3);
    // The window is created again so it reads the value of 3 that was written by hand.
    DestroyWindow(window_);
    window_ = MainWindow::Create(GetModuleHandleW(nullptr), core_, kNoNoticeServer);
    box = GetDlgItem(window_, ids::kAgeChoice);
    // A day count that is not among the fixed choices is appended as a fifth item and selected,
    // index 4.
    EXPECT_EQ(ComboTexts(box), (std::vector<std::string>{"全部", "1 天前", "7 天前", "30 天前", "3 天前"}));
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 4);
    // The recreated window's start must end before TearDown destroys it.
    ASSERT_TRUE(WaitForIdle());
}

TEST_F(MainWindowTest, TheKeepListItemsOpenTheirWindows) {
    ASSERT_TRUE(WaitForIdle());
    const struct {
        int item;
        const wchar_t* windowClass;
    } items[] = {{ids::kMenuKeepList, kKeepListWindowClass}, {ids::kMenuCookieKeep, kCookieKeepWindowClass}};
    for (const auto& item : items) {
        bool opened = false;
        // The lambda runs inside the modal loop that the command below opens. It records whether
        // the window of that class exists, then closes it so the command returns.
        testing::WhileModal([&] {
            HWND keep = FindOwnedWindow(window_, item.windowClass);
            opened = keep != nullptr;
            if (keep != nullptr) {
                SendMessageW(keep, WM_CLOSE, 0, 0);
            }
        });
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(item.item, 0), 0);
        EXPECT_TRUE(opened) << item.item;
        // The main window must be enabled again after the owned window closes.
        EXPECT_TRUE(IsWindowEnabled(window_)) << item.item;
    }
}

TEST_F(MainWindowTest, WindowAndControlsSitWhereTheLayoutSays) {
    RECT outer{};
    GetWindowRect(window_, &outer);
    EXPECT_EQ(GetWindowTextGbk(window_), "Zephon Cleaner");
    // At 96 DPI the window opens at 50,50, and its client area is 552 pixels wide.
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    // The client area holds the tab control and, below it, the status bar.
    RECT client{};
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 552);
    // The client height is the tab control's 304 pixels plus the status bar's own height.
    EXPECT_EQ(client.bottom, 304 + ClientRectOf(ids::kStatusBar).bottom - ClientRectOf(ids::kStatusBar).top);
    EXPECT_EQ(ClientRectOf(ids::kStatusBar).top, 304);

    // Each row gives a control's place and size in main window client coordinates, plus its text.
    // Controls on pages that are not shown are placed too.
    const struct {
        int id;
        int x, y, width, height;
        const char* text;
    } controls[] = {
        {ids::kTabs, 0, 0, 552, 304, ""},
        {ids::kAnnouncement, 11, 40, 240, 96, ""},
        {ids::kUpdateNote, 11, 164, 240, 96, ""},
        {ids::kRuleList, 8, 56, 528, 150, ""},
        {ids::kRuleSearch, 48, 28, 220, 22, ""},
        {ids::kRuleContents, 8, 212, 528, 84, ""},
        {ids::kImportPackages, 8, 240, 120, 28, "导入规则包..."},
        {ids::kDownloadWinapp2, 136, 240, 160, 28, "下载 Winapp2 规则库"},
        {ids::kBundledWinapp2, 304, 240, 200, 28, "使用随附的 Winapp2 规则库"},
        {ids::kCleanupLog, 160, 24, 384, 272, ""},
        {ids::kRunCleanup, 8, 40, 136, 32, "执行应用清理"},
        {ids::kAnalyse, 8, 80, 136, 32, "分析"},
        {ids::kStopCleanup, 8, 120, 136, 32, "停止"},
        {ids::kShowDetails, 8, 160, 136, 32, "查看详情"},
        {ids::kClearLog, 10, 260, 136, 32, "清屏"},
    };
    for (const auto& c : controls) {
        const RECT rect = ClientRectOf(c.id);
        EXPECT_EQ(rect.left, c.x) << c.id;
        EXPECT_EQ(rect.top, c.y) << c.id;
        EXPECT_EQ(rect.right - rect.left, c.width) << c.id;
        EXPECT_EQ(rect.bottom - rect.top, c.height) << c.id;
        EXPECT_EQ(GetWindowTextGbk(GetDlgItem(window_, c.id)), c.text) << c.id;
    }
    EXPECT_EQ(testing::TabTexts(GetDlgItem(window_, ids::kTabs)),
              (std::vector<std::string>{"首页", "应用程序", "清理"}));
    // Each text pane must be multiline, read-only and vertically scrollable.
    for (int id : {ids::kAnnouncement, ids::kUpdateNote, ids::kCleanupLog, ids::kRuleContents}) {
        const LONG style = GetWindowLongW(GetDlgItem(window_, id), GWL_STYLE);
        EXPECT_TRUE(style & ES_MULTILINE) << id;
        EXPECT_TRUE(style & ES_READONLY) << id;
        EXPECT_TRUE(style & WS_VSCROLL) << id;
    }
}

// At 96, 150 and 200 percent every page shows its controls inside the window,
// none over another or under the status bar, every text whole, and every
// place and the font scaled from its 96-DPI value.
TEST_F(MainWindowTest, EveryPageKeepsItsLayoutAtEveryDpi) {
    HWND tabs = GetDlgItem(window_, ids::kTabs);
    int dpi = WindowDpi(window_);
    ASSERT_EQ(dpi, 96);
    // The layout is checked at 96, 144 and 192 DPI before each change. The last change returns the
    // window to 96.
    for (int next : {144, 192, 96}) {
        EXPECT_EQ(testing::LayoutProblemsOnEveryPage(window_), std::vector<std::string>{}) << dpi << " DPI";
        const RECT log = ClientRectOf(ids::kCleanupLog);
        EXPECT_EQ(log.left, ScaleToDpi(160, dpi));
        EXPECT_EQ(log.bottom - log.top, ScaleToDpi(272, dpi));
        RECT client{};
        GetClientRect(window_, &client);
        EXPECT_EQ(client.right, ScaleToDpi(552, dpi));
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0)), sizeof(font), &font);
        // A negative lfHeight gives the character height. It must equal 12 scaled to the current
        // DPI.
        EXPECT_EQ(font.lfHeight, -ScaleToDpi(12, dpi));

        testing::SendDpiChange(window_, dpi, next);
        dpi = next;
        // Child controls must take on the window's new DPI.
        EXPECT_EQ(WindowDpi(GetDlgItem(window_, ids::kRuleList)), dpi);
    }
}

TEST_F(MainWindowTest, ClearButtonEmptiesTheCleanupPane) {
    HWND log = GetDlgItem(window_, ids::kCleanupLog);
    SetWindowTextGbk(log, "[INFO][A]line\r\n[ERROR]执行规则  A\r\n");
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kClearLog, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window_, ids::kClearLog)));
    EXPECT_EQ(GetWindowTextGbk(log), "");
    // A second command with no control handle, sent to a pane that is already empty, must still
    // leave it empty.
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kClearLog, BN_CLICKED), 0);
    EXPECT_EQ(GetWindowTextGbk(log), "");
}

TEST_F(MainWindowTest, ExitDestroysTheWindowAndRemovesTheListPositions) {
    ASSERT_TRUE(WaitForIdle());
    // The list positions file is written first, so the test can check that exiting removes it.
    WriteFileBytes(core_.PathOf(paths::kListPositions), "[RUNI]\r\n0=A\r\n");
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kMenuExit, 0), 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_FALSE(FileExists(core_.PathOf(paths::kListPositions)));
    MSG message;
    // Exiting must also post WM_QUIT, which ends the message loop.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// After "是" to the question on closing during a run, nothing new starts,
// and the window waits for a message box that is open when the run ends:
// a handler's modal loop never returns to a destroyed window.
TEST_F(MainWindowTest, ClosingDuringARunStartsNothingNewAndWaitsForAnOpenMessageBox) {
    ASSERT_TRUE(WaitForIdle());
    // Each line waits for this thread to show it, so the run lasts while the test answers nothing.
    std::string script;
    for (int line = 0; line < 20000; ++line) {
        script += "ECHO line\r\n";
    }
    testing::InstallRule(core_, "Long", script);
    // The run starts on the long rule. The Yes answer is arranged before WM_CLOSE, so the closing
    // question is answered at once.
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kRunCleanup, BN_CLICKED), 0);
    std::string question;
    testing::AnswerNextMessageBox(IDYES, question);
    SendMessageW(window_, WM_CLOSE, 0, 0);
    ASSERT_EQ(question, "清理正在进行，是否停止并退出？");
    // The window survives the close because the run has not ended yet.
    ASSERT_TRUE(IsWindow(window_));

    // While the close waits for the run, every command that would start new work is grayed or
    // disabled.
    for (int item : {ids::kMenuImport, ids::kMenuDelete}) {
        EXPECT_NE(GetMenuState(GetMenu(window_), static_cast<UINT>(item), MF_BYCOMMAND) & MF_GRAYED, 0u)
            << item;
    }
    for (int button : {ids::kRunCleanup, ids::kAnalyse, ids::kShowDetails}) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window_, button))) << button;
    }

    HWND log = GetDlgItem(window_, ids::kCleanupLog);
    bool stopped = false;
    bool destroyedUnderTheBox = true;
    // Runs inside the modal loop of the about box opened below. It waits for the stop line, then
    // gives the window two seconds to be destroyed under the open box, which must not happen.
    // Finally it closes the box, "#32770" being the dialog class.
    testing::WhileModal([&] {
        // In the loop of the box of "关于软件": the run stops and its end arrives.
        stopped = testing::WaitUntil(
            [&] { return GetWindowTextGbk(log).find("[系统状态]已停止") != std::string::npos; });
        destroyedUnderTheBox = testing::WaitUntil([&] { return !IsWindow(window_); }, 2000);
        if (HWND box = testing::FindOwnTopWindow(L"#32770")) {
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kMenuAbout, 0), 0);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(destroyedUnderTheBox);
    // Destruction must follow as soon as the about box closes.
    EXPECT_FALSE(IsWindow(window_)) << "the window goes once the box is closed";
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

class RuleListPageTest : public MainWindowTest {
  protected:
    // Adds a program rule by hand: it registers the rule, sets its type in the rules file and
    // writes a Member.zcc. Its row then reads "[author][version]name 适用于：ProgramName".
    void Register(const std::string& name, const std::string& author) {
        AppendRegistration(core_, paths::kConfigList, name);
        WriteIniValue(core_.PathOf(paths::kRules), name, "Type", "Program");
        CreateOneDirectory(folder_ / "Rules\\Program\\" + name);
        WriteFileBytes(folder_ / "Rules\\Program\\" + name + "\\Member.zcc",
                       "[Basic]\r\nName=" + name + "\r\nAuthor=" + author +
                           "\r\nVersion=1\r\nProgramName=P\r\n");
    }
    void ClickTab(int page) { testing::ClickTab(window_, page); }
    HWND List() const { return GetDlgItem(window_, ids::kRuleList); }
    // Reads column 0 of a row into a 256-unit buffer.
    std::string ItemText(int item) const {
        wchar_t text[256] = {};
        LVITEMW query{};
        query.iSubItem = 0;
        query.pszText = text;
        query.cchTextMax = 256;
        SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&query));
        return ToGbk(text);
    }
    // Reads the rule's stored switch. The result is empty when nothing has been written for that
    // name.
    std::string Switch(const std::string& name) const {
        return ReadIniValue(core_.PathOf(paths::kSum), "ProgramStatus", name);
    }
    int RowCount() const { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int row = 0; row < RowCount(); ++row) {
            rows.push_back(ItemText(row));
        }
        return rows;
    }
    // Focus goes to the list first, so the selected and focused row is the one that keys act on.
    void Select(int item) {
        SetFocus(List());
        LVITEMW select{};
        select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        select.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&select));
    }
    // The key messages are sent straight to the list, as if the user pressed space on the selected
    // row.
    void PressSpaceOn(int item) {
        Select(item);
        SendMessageW(List(), WM_KEYDOWN, VK_SPACE, 0);
        SendMessageW(List(), WM_KEYUP, VK_SPACE, 0);
    }
    // A click of the mouse on the line's mark, or on its text.
    void ClickRow(int item, bool onMark) {
        // LVM_GETITEMRECT takes the rectangle type in rect.left.
        RECT rect{};
        rect.left = LVIR_BOUNDS;
        ASSERT_NE(
            SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)),
            0);
        // The click lands 8 pixels (DPI-scaled) from the row's left edge for the mark, or 80 for
        // the text.
        const int x =
            rect.left + (onMark ? ScaleToDpi(8, WindowDpi(List())) : ScaleToDpi(80, WindowDpi(List())));
        const LPARAM position = MAKELPARAM(x, (rect.top + rect.bottom) / 2);
        // The button messages are posted and then pumped, so the list view handles down and up in
        // order through its own dispatch.
        PostMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, position);
        PostMessageW(List(), WM_LBUTTONUP, 0, position);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    // The state image index sits in bits 12 and up. Index 2 is the checked mark, so anything else
    // reads as unchecked.
    bool IsChecked(int item) const {
        return (SendMessageW(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK) >>
                12) == 2;
    }
    std::string Contents() const { return GetWindowTextGbk(GetDlgItem(window_, ids::kRuleContents)); }
    void Search(const std::string& text) { SetWindowTextGbk(GetDlgItem(window_, ids::kRuleSearch), text); }
};

TEST_F(RuleListPageTest, ClickingThePageListsRulesAndAKeyboardCheckIsStored) {
    ASSERT_TRUE(WaitForIdle());
    Register("A", "甲");
    Register("B", "乙");
    ClickTab(1);
    // The header counts rules switched on out of all rules in the group, here 0 of 2.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[-] 规则包（已开启 0/2）", "[甲][1]A 适用于：P",
                                                "[乙][1]B 适用于：P"}));
    EXPECT_EQ(StatusText(), "[系统状态]初始化完毕...");
    EXPECT_EQ(Switch("A"), ""); // marks set by the program store nothing

    // The user selects the second rule and presses the space bar.
    PressSpaceOn(2);
    // Switching one rule writes every rule's switch, so A is stored as False at the same time.
    EXPECT_EQ(Switch("B"), "True");
    EXPECT_EQ(Switch("A"), "False");
    EXPECT_TRUE(IsChecked(2));
    EXPECT_EQ(ItemText(0), "[-] 规则包（已开启 1/2）");

    // A click on the first rule's mark switches it; a click on its text only selects it.
    ClickRow(1, false);
    EXPECT_EQ(Switch("A"), "False");
    ClickRow(1, true);
    EXPECT_EQ(Switch("A"), "True");
    EXPECT_TRUE(IsChecked(1));
}

// The header's mark switches every rule of its group with one write, and a
// click on its text closes and opens the group.
TEST_F(RuleListPageTest, AGroupsHeaderSwitchesItsRulesAndOpensAndCloses) {
    ASSERT_TRUE(WaitForIdle());
    Register("A", "甲");
    Register("B", "乙");
    ClickTab(1);
    // Space on the header switches both rules on, and the header itself shows checked.
    PressSpaceOn(0);
    EXPECT_EQ(Switch("A"), "True");
    EXPECT_EQ(Switch("B"), "True");
    EXPECT_TRUE(IsChecked(0));
    ClickRow(0, true);
    EXPECT_EQ(Switch("A"), "False");
    EXPECT_EQ(Switch("B"), "False");

    // A click on the header's text collapses the group to its "[+]" row and switches nothing.
    ClickRow(0, false);
    EXPECT_EQ(Rows(), std::vector<std::string>{"[+] 规则包（已开启 0/2）"});
    Select(0);
    // Enter on the collapsed header opens it again: the header plus two rules.
    SendMessageW(List(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(RowCount(), 3) << "Enter opens it again";
}

TEST_F(RuleListPageTest, TabClicksOntoOtherPagesChangeNothing) {
    ASSERT_TRUE(WaitForIdle());
    Register("A", "甲");
    // Pages 0 and 2 must leave the list empty and write no positions file.
    for (int page : {0, 2}) {
        ClickTab(page);
        EXPECT_EQ(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_FALSE(FileExists(core_.PathOf(paths::kListPositions)));
    }
    ClickTab(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[-] 规则包（已开启 0/1）", "[甲][1]A 适用于：P"}));
    // After the registration is cancelled, the refresh on the same tab must empty the list.
    CancelRegistration(core_, "A");
    ClickTab(1); // a click on the page already shown refreshes as well
    EXPECT_EQ(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(RuleListPageTest, TabWalksEachPageAndEnterAndEscChangeNothing) {
    ASSERT_TRUE(WaitForIdle());
    Register("A", "甲");
    ShowWindow(window_, SW_SHOW);
    const std::pair<int, const char*> names[] = {
        {ids::kTabs, "页签"},
        {ids::kAnnouncement, "公告"},
        {ids::kUpdateNote, "更新"},
        {ids::kRuleList, "规则列表"},
        {ids::kRunCleanup, "执行应用清理"},
        {ids::kClearLog, "清屏"},
        {ids::kRuleSearch, "搜索"},
        {ids::kApplyingOnly, "仅显示本机适用"},
        {ids::kRuleContents, "规则内容"},
        {ids::kCleanupLog, "清理通知"},
        {ids::kAnalyse, "分析"},
        {ids::kStopCleanup, "停止"},
        {ids::kShowDetails, "查看详情"},
        {ids::kAgeChoice, "只清理"},
    };
    // Unknown controls are named "another control", and no focus is named "nothing", so a wrong
    // stop shows up in the list.
    const auto nameOf = [&](HWND control) -> std::string {
        for (const auto& [id, name] : names) {
            if (control == GetDlgItem(window_, id)) {
                return name;
            }
        }
        return control == nullptr ? "nothing" : "another control";
    };
    // Each walk starts from the tab control on the chosen page and records where focus goes after
    // each Tab. The last press returns focus to the tabs.
    const auto walk = [&](int page, int presses, bool backwards) {
        ClickTab(page);
        SetFocus(GetDlgItem(window_, ids::kTabs));
        std::vector<std::string> visited;
        for (int press = 0; press < presses; ++press) {
            visited.push_back(nameOf(testing::PressKey(window_, VK_TAB, backwards)));
        }
        return visited;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(walk(0, 3, false), (Names{"公告", "更新", "页签"}));
    EXPECT_EQ(walk(1, 5, false), (Names{"搜索", "仅显示本机适用", "规则列表", "规则内容", "页签"}));
    EXPECT_EQ(walk(1, 5, true), (Names{"规则内容", "规则列表", "仅显示本机适用", "搜索", "页签"}));
    // "停止" and "查看详情" are disabled until a run or an analysis.
    EXPECT_EQ(walk(2, 6, false), (Names{"执行应用清理", "分析", "只清理", "清屏", "清理通知", "页签"}));
    EXPECT_EQ(walk(2, 6, true), (Names{"清理通知", "清屏", "只清理", "分析", "执行应用清理", "页签"}));

    // Enter and Esc run nothing and close nothing, in the pane and on the buttons.
    HWND log = GetDlgItem(window_, ids::kCleanupLog);
    SetWindowTextGbk(log, "[INFO][A]line\r\n");
    // Enter and Esc are pressed on each control. The window must survive, the pane keep its text
    // and no switch be written.
    for (int id : {ids::kCleanupLog, ids::kRunCleanup, ids::kClearLog, ids::kRuleList}) {
        SetFocus(GetDlgItem(window_, id));
        testing::PressKey(window_, VK_RETURN);
        testing::PressKey(window_, VK_ESCAPE);
        ASSERT_TRUE(IsWindow(window_)) << id;
    }
    EXPECT_EQ(GetWindowTextGbk(log), "[INFO][A]line\r\n");
    EXPECT_EQ(Switch("A"), "");
}

// Ctrl+Tab and Ctrl+Shift+Tab switch pages from any control, as a click on
// the tab would: "应用程序" shows the rules as they are now.
TEST_F(RuleListPageTest, CtrlTabSwitchesPagesBothWays) {
    ASSERT_TRUE(WaitForIdle());
    ShowWindow(window_, SW_SHOW);
    HWND tabs = GetDlgItem(window_, ids::kTabs);
    Register("A", "甲");
    SetFocus(GetDlgItem(window_, ids::kAnnouncement));
    std::vector<LRESULT> pages;
    // Three forward presses from page 0 give 1, 2 and 0, and two back presses give 2 and 1.
    for (bool backwards : {false, false, false, true, true}) {
        testing::PressKey(window_, VK_TAB, backwards, true);
        pages.push_back(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
        EXPECT_TRUE(IsWindowVisible(GetFocus())) << pages.back();
        // A was registered after the start, so two rows on page 1 prove the page refreshed.
        if (pages.back() == 1) {
            EXPECT_EQ(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 2);
        }
    }
    EXPECT_EQ(pages, (std::vector<LRESULT>{1, 2, 0, 2, 1}));
}

// A library of three entries installed before the window starts: Alpha
// applies, Beta does not and carries a warning.
// The window starts with the library installed, so that its detection reads
// no other.
class Winapp2ListTest : public RuleListPageTest {
  protected:
    // The layout must exist before InstallWinapp2 writes into it, and both steps come before the
    // base SetUp creates the window.
    void SetUp() override {
        core_.CreateLayout();
        ASSERT_TRUE(InstallWinapp2(core_, Library(), {}));
        RuleListPageTest::SetUp();
    }
    // Beta's Detect key is one the test never creates, so it does not apply. Beta also carries a
    // warning. The expected rows put Alpha under 应用程序 and Gamma under Windows.
    virtual std::string Library() const {
        return "[Alpha Cache *]\r\nLangSecRef=3021\r\nFileKey1=%Temp%\\ZcAlpha|*.tmp\r\n"
               "[Beta Tool *]\r\nSection=Games\r\nWarning=Deletes saved games.\r\n"
               "Detect=HKCU\\Software\\ZcTestMissing\\Beta\r\n"
               "FileKey1=%AppData%\\ZcBeta|*.sav|RECURSE\r\n"
               "[Gamma *]\r\nLangSecRef=3025\r\nFileKey1=%WinDir%\\ZcGamma|*.log\r\n";
    }
};

class Winapp2WarningsTest : public Winapp2ListTest {
  protected:
    std::string Library() const override {
        // All three entries share one category. Two carry warnings, and Three's Detect key is one
        // the test never creates.
        return "[One *]\r\nLangSecRef=3024\r\nWarning=First warning.\r\nFileKey1=%Temp%\\ZcOne|*.tmp\r\n"
               "[Two *]\r\nLangSecRef=3024\r\nWarning=Second warning.\r\nFileKey1=%Temp%\\ZcTwo|*.tmp\r\n"
               "[Three *]\r\nLangSecRef=3024\r\nDetect=HKCU\\Software\\ZcTestMissing\\Three\r\n"
               "FileKey1=%Temp%\\ZcThree|*.tmp\r\n";
    }
};

using Lines = std::vector<std::string>;

TEST_F(Winapp2ListTest, EntriesAreGroupedByCategoryAndTheCheckBoxHidesThoseThatDoNotApply) {
    ASSERT_TRUE(WaitForIdle());
    Register("A", "甲");
    ClickTab(1);
    // The list is filled again when the detection, off this thread, has ended.
    ASSERT_TRUE(testing::WaitUntil([this] { return RowCount() == 4; })) << RowCount();
    EXPECT_EQ(Rows(), (Lines{"[-] 规则包（已开启 0/1）", "[甲][1]A 适用于：P", "[+] 应用程序（已开启 0/1）",
                             "[+] Windows（已开启 0/1）"}));

    HWND applyingOnly = GetDlgItem(window_, ids::kApplyingOnly);
    EXPECT_EQ(SendMessageW(applyingOnly, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Unchecking adds 游戏 at row 3. Opening it before row 2 keeps row 2's index unchanged.
    SendMessageW(applyingOnly, BM_CLICK, 0, 0);
    ClickRow(3, false); // 游戏, then 应用程序 above it
    ClickRow(2, false);
    EXPECT_EQ(Rows(), (Lines{"[-] 规则包（已开启 0/1）", "[甲][1]A 适用于：P", "[-] 应用程序（已开启 0/1）",
                             "[Winapp2][应用程序]Alpha Cache *", "[-] 游戏（已开启 0/1）",
                             "[Winapp2][游戏]Beta Tool *（本机不适用）", "[+] Windows（已开启 0/1）"}));
    // The open groups stay open over a refresh.
    ClickTab(1);
    EXPECT_EQ(RowCount(), 7);
}

TEST_F(Winapp2ListTest, TheSearchBoxFiltersAsTheUserTypesAndCtrlFAndEscWorkIt) {
    ASSERT_TRUE(WaitForIdle());
    Register("Alphabet", "甲");
    ShowWindow(window_, SW_SHOW);
    ClickTab(1);
    ASSERT_TRUE(testing::WaitUntil([this] { return RowCount() == 4; })) << RowCount();
    const struct {
        const char* typed;
        Lines rows;
    } cases[] = {
        {"ALPHA",
         {"[-] 规则包（已开启 0/1）", "[甲][1]Alphabet 适用于：P", "[-] 应用程序（已开启 0/1）",
          "[Winapp2][应用程序]Alpha Cache *"}},
        {"zcgamma", {"[-] Windows（已开启 0/1）", "[Winapp2][Windows]Gamma *"}},
        {"%appdata%", {}}, // Beta's path, but Beta does not apply here
        {"windows", {"[-] Windows（已开启 0/1）", "[Winapp2][Windows]Gamma *"}},
        {"甲", {"[-] 规则包（已开启 0/1）", "[甲][1]Alphabet 适用于：P"}},
    };
    for (const auto& c : cases) {
        Search(c.typed);
        EXPECT_EQ(Rows(), c.rows) << c.typed;
    }

    // Ctrl+F moves focus from the list to the search box.
    SetFocus(List());
    const HWND search = GetDlgItem(window_, ids::kRuleSearch);
    EXPECT_EQ(testing::PressKey(window_, 'F', false, true), search);
    // Esc in the search box clears it and restores all four rows without closing the window.
    testing::PressKey(window_, VK_ESCAPE);
    EXPECT_EQ(GetWindowTextGbk(search), "");
    EXPECT_EQ(RowCount(), 4);
    ASSERT_TRUE(IsWindow(window_));

    // Ctrl+F from another page brings "应用程序" forward.
    ClickTab(0);
    // Ctrl+F on page 0 also switches to page 1.
    EXPECT_EQ(testing::PressKey(window_, 'F', false, true), search);
    EXPECT_EQ(SendMessageW(GetDlgItem(window_, ids::kTabs), TCM_GETCURSEL, 0, 0), 1);
}

TEST_F(Winapp2ListTest, TheSelectedRuleShowsWhatItCleans) {
    ASSERT_TRUE(WaitForIdle());
    testing::InstallRule(core_, "Open", "DELFILE %TEMP%\\open.log\r\n");
    testing::InstallRule(core_, "Locked", "DELFILE %TEMP%\\secret.log\r\n");
    // A LoadPass value marks the rule as locked, so its contents are not shown.
    WriteIniValue(core_.PathOf(paths::kRules), "Locked", "LoadPass", "pw");
    ClickTab(1);
    ASSERT_TRUE(testing::WaitUntil([this] { return RowCount() == 5; })) << RowCount();
    // The rows are the header, Open, Locked, 应用程序 and Windows. Opening 应用程序 puts Alpha at row 4.
    ClickRow(3, false); // opens 应用程序
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    wchar_t temp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH);
    const struct {
        int row;
        std::string shown;
    } cases[] = {
        {1, "DELFILE %TEMP%\\open.log\r\n"},
        {2, "此规则已加密"},
        {4, "Alpha Cache *\r\n类别：应用程序\r\n本机适用：是\r\nFileKey1=" + ToGbk(temp) +
                "\\ZcAlpha|*.tmp\r\n"},
        {0, ""},
    };
    for (const auto& c : cases) {
        Select(c.row);
        EXPECT_EQ(Contents(), c.shown) << c.row;
    }
    // With the filter, row 1 is Gamma under the Windows header, with %WinDir% expanded to the
    // Windows folder.
    Search("gamma");
    Select(1);
    EXPECT_EQ(Contents(), "Gamma *\r\n类别：Windows\r\n本机适用：是\r\nFileKey1=" + ToGbk(windows) +
                              "\\ZcGamma|*.log\r\n");
}

TEST_F(Winapp2ListTest, AnEntryIsSwitchedByItsMarkAndOnlyAfterItsWarningIsAccepted) {
    ASSERT_TRUE(WaitForIdle());
    Register("A", "甲");
    // "仅显示本机适用" is unchecked, so Beta's category shows as well, giving five rows.
    SendMessageW(GetDlgItem(window_, ids::kApplyingOnly), BM_CLICK, 0, 0);
    ClickTab(1);
    ASSERT_TRUE(testing::WaitUntil([this] { return RowCount() == 5; })) << RowCount();
    ClickRow(3, false);
    ClickRow(2, false);
    ASSERT_EQ(Rows(), (Lines{"[-] 规则包（已开启 0/1）", "[甲][1]A 适用于：P", "[-] 应用程序（已开启 0/1）",
                             "[Winapp2][应用程序]Alpha Cache *", "[-] 游戏（已开启 0/1）",
                             "[Winapp2][游戏]Beta Tool *（本机不适用）", "[+] Windows（已开启 0/1）"}));

    // Switching an entry writes only the Winapp2 switch set.
    PressSpaceOn(3);
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{u"Alpha Cache *"});
    EXPECT_EQ(Switch("A"), ""); // the packages' switches are not written for an entry

    std::string question;
    // No to Beta's warning leaves it unchecked and leaves the stored set unchanged.
    testing::AnswerNextMessageBox(IDNO, question);
    PressSpaceOn(5);
    EXPECT_NE(question.find("Deletes saved games."), std::string::npos) << question;
    EXPECT_FALSE(IsChecked(5));
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{u"Alpha Cache *"});

    // Yes lets a click on the mark switch Beta on, and its header count becomes 1/1.
    testing::AnswerNextMessageBox(IDYES, question);
    ClickRow(5, true);
    EXPECT_TRUE(IsChecked(5));
    EXPECT_EQ(ReadWinapp2Switches(core_), (std::set<std::u16string>{u"Alpha Cache *", u"Beta Tool *"}));
    EXPECT_EQ(ItemText(4), "[-] 游戏（已开启 1/1）");

    PressSpaceOn(3); // switching off asks nothing
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{u"Beta Tool *"});
}

// The header of a category asks once for all the warnings of the entries it
// switches on, and switches only the entries that apply.
TEST_F(Winapp2WarningsTest, AHeaderAsksOnceForItsWarningsAndSwitchesTheEntriesThatApply) {
    ASSERT_TRUE(WaitForIdle());
    SendMessageW(GetDlgItem(window_, ids::kApplyingOnly), BM_CLICK, 0, 0);
    ClickTab(1);
    // All three entries count, Three included, because the filter is off.
    ASSERT_TRUE(testing::WaitUntil([this] { return ItemText(0) == "[+] 实用工具（已开启 0/3）"; }))
        << ItemText(0);

    std::string question;
    testing::AnswerNextMessageBox(IDNO, question);
    // The single question lists the two warnings, and the No answer writes nothing.
    ClickRow(0, true);
    EXPECT_EQ(question, "2 条规则带有警告：\r\n\r\nOne *：First warning.\r\nTwo *：Second warning.\r\n\r\n"
                        "确定要开启这些规则吗？");
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{});

    testing::AnswerNextMessageBox(IDYES, question);
    // Yes switches only One and Two. Three does not apply, so the header shows 2/3 yet is checked.
    ClickRow(0, true);
    EXPECT_EQ(ReadWinapp2Switches(core_), (std::set<std::u16string>{u"One *", u"Two *"}));
    EXPECT_EQ(ItemText(0), "[+] 实用工具（已开启 2/3）");
    EXPECT_TRUE(IsChecked(0));

    ClickRow(0, true); // off asks nothing
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{});
}

// On the empty page Tab reaches the buttons of the line on where rules come
// from after the list, in their row's order, and Shift+Tab walks back.
TEST_F(RuleListPageTest, TabWalksTheEmptyPagesButtons) {
    ASSERT_TRUE(WaitForIdle());
    ShowWindow(window_, SW_SHOW);
    ClickTab(1);
    SetFocus(GetDlgItem(window_, ids::kTabs));
    // Seven presses go around the page once, ending back on the tab control.
    const auto walk = [this](bool backwards) {
        std::vector<int> visited;
        for (int press = 0; press < 7; ++press) {
            visited.push_back(GetDlgCtrlID(testing::PressKey(window_, VK_TAB, backwards)));
        }
        return visited;
    };
    std::vector<int> order{ids::kRuleSearch,      ids::kApplyingOnly,   ids::kRuleList, ids::kImportPackages,
                           ids::kDownloadWinapp2, ids::kBundledWinapp2, ids::kTabs};
    EXPECT_EQ(walk(false), order);
    // Reversing all but the last element gives the backward order, which also ends on the tab
    // control.
    std::reverse(order.begin(), order.end() - 1);
    EXPECT_EQ(walk(true), order);
}

// "使用随附的 Winapp2 规则库" imports the program folder's Winapp2.ini as
// "加入规则" imports that file: every entry off, the page listing them once
// detection has run. Without the file it says so and changes nothing.
TEST_F(RuleListPageTest, TheBundledLibraryIsImportedFromTheProgramFolder) {
    ASSERT_TRUE(WaitForIdle());
    ShowWindow(window_, SW_SHOW);
    ClickTab(1);
    HWND button = GetDlgItem(window_, ids::kBundledWinapp2);
    HWND log = GetDlgItem(window_, ids::kCleanupLog);
    const std::string bundled = folder_ / "Winapp2.ini";
    ASSERT_TRUE(IsWindowVisible(button));

    // The folder tree is snapshotted, so the test can show that a failed import changed nothing.
    const auto before = testing::TreeOf(folder_.Path());
    std::string refusal;
    testing::AnswerNextMessageBox(IDOK, refusal);
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(refusal, "找不到随附的 Winapp2 规则库：程序文件夹中没有 Winapp2.ini，Winapp2 规则库未作更改");
    EXPECT_EQ(GetWindowTextGbk(log),
              "[ERROR]找不到随附的 Winapp2 规则库：程序文件夹中没有 Winapp2.ini（" + bundled + "）\r\n");
    EXPECT_EQ(testing::TreeOf(folder_.Path()), before);
    EXPECT_TRUE(IsWindowVisible(button));

    // Broken's FileKey2 has no pattern, so that key is skipped. The entry still counts among the
    // three rules.
    const std::string library = "[Alpha Cache *]\r\nLangSecRef=3021\r\nFileKey1=%Temp%\\ZcAlpha|*.tmp\r\n"
                                "[Gamma *]\r\nLangSecRef=3025\r\nFileKey1=%WinDir%\\ZcGamma|*.log\r\n"
                                "[Broken *]\r\nLangSecRef=3021\r\nFileKey1=%Temp%\\ZcBroken|*.tmp\r\n"
                                "FileKey2=%Temp%\\ZcBroken\r\n";
    ASSERT_TRUE(WriteFileBytes(bundled, library));
    // The pane is cleared so the import's line can be checked at its start.
    SetWindowTextW(log, L"");
    std::string imported;
    testing::AnswerNextMessageBox(IDOK, imported);
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(imported, "已导入 Winapp2 规则库，共 3 条规则！");
    EXPECT_EQ(ReadStoredWinapp2(core_), library);
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{}) << "an import switches nothing on";
    EXPECT_TRUE(FileExists(bundled)) << "the bundled file stays for another import";
    // Once detection has run, the entries take the place of the empty page.
    ASSERT_TRUE(testing::WaitUntil([this] { return RowCount() == 2; })) << RowCount();
    EXPECT_EQ(Rows(), (Lines{"[+] 应用程序（已开启 0/2）", "[+] Windows（已开启 0/1）"}));
    EXPECT_FALSE(IsWindowVisible(button));
    const std::string pane = GetWindowTextGbk(log);
    // rfind with start position 0 checks that the pane begins with the import line.
    EXPECT_EQ(pane.rfind("[INFO]已加入 Winapp2 规则库：读取 3 条规则（" + bundled + "）\r\n", 0), 0u) << pane;
    EXPECT_NE(pane.find("[Broken *] FileKey2"), std::string::npos)
        << "the skipped key, as an import names it";
}

// With rules, the contents box takes the place of the empty library's line,
// at every DPI; the marks follow the DPI.
TEST_F(RuleListPageTest, ThePageWithRulesKeepsItsLayoutAtEveryDpi) {
    ASSERT_TRUE(WaitForIdle());
    Register("A", "甲");
    ShowWindow(window_, SW_SHOW);
    ClickTab(1);
    int dpi = 96;
    for (int next : {144, 192, 96}) {
        EXPECT_EQ(testing::LayoutProblems(window_), std::vector<std::string>{}) << dpi << " DPI";
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window_, ids::kRuleContents))) << dpi << " DPI";
        int markWidth = 0;
        int markHeight = 0;
        // The state image list holds the check marks. Their width must follow the DPI.
        ImageList_GetIconSize(
            reinterpret_cast<HIMAGELIST>(SendMessageW(List(), LVM_GETIMAGELIST, LVSIL_STATE, 0)), &markWidth,
            &markHeight);
        EXPECT_EQ(markWidth, ScaleToDpi(16, dpi));
        testing::SendDpiChange(window_, dpi, next);
        dpi = next;
    }
    // Back at 96 DPI, a click on the mark's place must switch the rule.
    ClickRow(1, true);
    EXPECT_EQ(Switch("A"), "True") << "the mark is where a click finds it";
}

// While the library is empty, a line says where rules come from, with a
// button for each way; the first rule takes its place.
TEST_F(RuleListPageTest, AnEmptyLibraryShowsWhereRulesComeFrom) {
    ASSERT_TRUE(WaitForIdle());
    ShowWindow(window_, SW_SHOW);
    ClickTab(1);
    const auto shown = [this](int id) { return IsWindowVisible(GetDlgItem(window_, id)) != FALSE; };
    // With no rules, the hint and its three buttons replace the contents box.
    EXPECT_TRUE(shown(ids::kLibraryHint));
    EXPECT_EQ(GetWindowTextGbk(GetDlgItem(window_, ids::kLibraryHint)),
              "还没有规则：规则来自规则包（.zcp 文件）和 Winapp2 规则库。");
    EXPECT_TRUE(shown(ids::kImportPackages));
    EXPECT_TRUE(shown(ids::kDownloadWinapp2));
    EXPECT_TRUE(shown(ids::kBundledWinapp2));
    EXPECT_FALSE(shown(ids::kRuleContents));
    EXPECT_EQ(testing::LayoutProblems(window_), std::vector<std::string>{});

    // "导入规则包..." opens the open-file dialog of "加入规则"; cancelled, it is refused as "加入规则"
    // refuses it.
    bool dialogOpened = false;
    std::string refusal;
    testing::WhileModal([&] {
        HWND dialog = nullptr;
        dialogOpened =
            testing::WaitUntil([&] { return (dialog = testing::FindOwnTopWindow(L"#32770")) != nullptr; });
        // The post is handled only after this callback returns. That way the inner action below is
        // armed before the refusal box opens.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        // Runs inside the refusal box's loop, which the cancelled dialog owns. It copies the box's
        // text and closes it.
        testing::WhileModal([&refusal, dialog] {
            HWND box = nullptr;
            testing::WaitUntil(
                [&] { return (box = testing::FindOwnTopWindow(L"#32770", dialog)) != nullptr; });
            wchar_t text[256] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            refusal = ToGbk(text);
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        });
    });
    SendMessageW(GetDlgItem(window_, ids::kImportPackages), BM_CLICK, 0, 0);
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(refusal, "请选择以.zcp结尾的ZC-Rules文件");

    // The first registered rule hides the hint and its buttons and shows the contents box.
    Register("A", "甲");
    ClickTab(1);
    EXPECT_FALSE(shown(ids::kLibraryHint));
    EXPECT_FALSE(shown(ids::kImportPackages));
    EXPECT_FALSE(shown(ids::kBundledWinapp2));
    EXPECT_TRUE(shown(ids::kRuleContents));
    // The contents box belongs to page 1 only.
    ClickTab(0);
    EXPECT_FALSE(shown(ids::kRuleContents));
}

} // namespace
} // namespace zc
