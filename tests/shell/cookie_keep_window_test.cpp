// The window "Cookie 保留列表" over made-up browser profiles (a Chrome and a
// Firefox profile with real cookie databases, and a Chrome profile whose
// database is not one), run in the test process: a timer works it from
// inside its own modal loop, as the user's keys and clicks would.
#include "cleaner/shell/cookie_keep_window.h"
#include "cleaner/store/cookie_keep_file.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/window_object.h"
#include "platform/window_text.h"
#include "tests/fakes/browser_databases.h"
#include "tests/support/keyboard.h"
#include "tests/support/layout_check.h"
#include "tests/support/modal_action.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

namespace fs = std::filesystem;
using Sites = std::vector<std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kNotASite =
    "未加入 Cookie 保留列表：这不是网站名称，请写成 google.com 或 mail.qq.com 这样的形式。";

void Click(HWND window, int button) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
}

void SetText(HWND window, int control, const std::string& gbk) {
    SetWindowTextGbk(GetDlgItem(window, control), gbk);
}

int RowCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// The sites and counts the left list shows.
Rows Offered(HWND window) {
    HWND list = GetDlgItem(window, kCookieSites);
    Rows rows;
    for (int row = 0; row < RowCount(list); ++row) {
        rows.emplace_back(testing::ListViewCellText(list, row, 0), testing::ListViewCellText(list, row, 1));
    }
    return rows;
}

Sites Kept(HWND window) {
    HWND list = GetDlgItem(window, kCookieKept);
    Sites sites;
    for (int row = 0; row < RowCount(list); ++row) {
        sites.push_back(testing::ListViewCellText(list, row, 0));
    }
    return sites;
}

// Selects the rows of the list that show the sites, and only those.
void Select(HWND window, int list, const Sites& sites) {
    HWND view = GetDlgItem(window, list);
    for (int row = 0; row < RowCount(view); ++row) {
        const std::string shown = testing::ListViewCellText(view, row, 0);
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = std::find(sites.begin(), sites.end(), shown) != sites.end() ? LVIS_SELECTED : 0;
        SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
}

class CookieKeepWindowTest : public ::testing::Test {
  protected:
    CookieKeepWindowTest() {
        core_.CreateLayout();
        const fs::path chrome = Root() / "Local/Google/Chrome/User Data";
        fixtures::CreateChromiumCookies(
            Database(chrome / "Default/Network/Cookies"),
            {".google.com", "mail.google.com", "accounts.google.com", ".qq.com", "bing.com"});
        fixtures::WriteFile(Database(chrome / "Profile 2/Network/Cookies"), "not a database at all");
        const fs::path firefox = Root() / "Roaming/Mozilla/Firefox";
        fixtures::WriteFile(Database(firefox / "profiles.ini"),
                            "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/a.default\r\n");
        fixtures::CreateFirefoxCookies(Database(firefox / "Profiles/a.default/cookies.sqlite"),
                                       {".google.com", "www.sina.com.cn", ".sina.com.cn"});
    }
    ~CookieKeepWindowTest() override { DestroyWindow(owner_); }

    fs::path Root() const { return browsers_.Path() / "user"; }
    // The file's path, its folder made.
    static std::u16string Database(const fs::path& path) {
        fs::create_directories(path.parent_path());
        return path.u16string();
    }
    HWND OpenWindow() const { return FindOwnedWindow(owner_, kCookieKeepWindowClass); }
    void Show() const {
        ShowCookieKeepWindow(owner_, core_,
                             {(Root() / "Local").u16string(), (Root() / "Roaming").u16string()});
    }
    Sites Stored() const {
        bool readFailed = false;
        return ReadCookieKeepFile(core_, readFailed);
    }

    testing::TempFolder folder_;
    fixtures::TempFolder browsers_;
    CleanerCore core_{folder_.Path()};
    HWND owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                  nullptr, nullptr, nullptr);
};

// Every profile's sites with their counts added up, the kept ones on the
// right only, a line for the database that could not be read, and a layout
// that holds at every DPI.
TEST_F(CookieKeepWindowTest, ListsTheSitesWithCookiesAndTheirCountsBesideTheKeptOnes) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"qq.com", "example.org"}));
    testing::WhileModal([this] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetWindowTextGbk(window), "Cookie 保留列表");
        EXPECT_EQ(Offered(window), (Rows{{"bing.com", "1"}, {"google.com", "4"}, {"sina.com.cn", "2"}}));
        EXPECT_EQ(Kept(window), (Sites{"qq.com", "example.org"}));
        HWND unread = GetDlgItem(window, kCookieUnread);
        EXPECT_TRUE(IsWindowVisible(unread));
        EXPECT_EQ(GetWindowTextGbk(unread),
                  "有 1 个 Cookie 数据库未能读取（浏览器可能正在运行），其中的网站未列出。");
        int dpi = 96;
        for (int next : {144, 192, 96}) {
            EXPECT_EQ(testing::LayoutProblems(window), std::vector<std::string>{}) << dpi << " DPI";
            testing::SendDpiChange(window, dpi, next);
            dpi = next;
        }
        Show(); // brings the open window to the front and returns
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    Show();
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(Stored(), (Sites{"qq.com", "example.org"}));
}

TEST_F(CookieKeepWindowTest, TheSearchLeavesTheSitesThatHoldItsText) {
    const struct {
        const char* search;
        Sites sites;
    } cases[] = {
        {"GOO", {"google.com"}},
        {".cn", {"sina.com.cn"}},
        {"Q", {"qq.com"}},
        {"o", {"bing.com", "google.com", "qq.com", "sina.com.cn"}},
        {"zzz", {}},
        {"", {"bing.com", "google.com", "qq.com", "sina.com.cn"}},
    };
    std::vector<Sites> shown;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        for (const auto& c : cases) {
            SetText(window, kCookieSearch, c.search);
            Sites sites;
            for (const auto& row : Offered(window)) {
                sites.push_back(row.first);
            }
            shown.push_back(sites);
        }
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    Show();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], cases[i].sites) << cases[i].search;
    }
}

// "保留 >" moves the chosen sites of a search across, "< 移除" one back, and
// "确定" stores the list as the window shows it.
TEST_F(CookieKeepWindowTest, MovesSitesAcrossAndStoresThemOnConfirm) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"qq.com"}));
    std::string nothingChosen;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        testing::AnswerNextMessageBox(IDOK, nothingChosen);
        Click(window, kCookieKeepButton);
        EXPECT_EQ(Kept(window), Sites{"qq.com"});

        SetText(window, kCookieSearch, "o");
        Select(window, kCookieSites, {"google.com", "sina.com.cn"});
        Click(window, kCookieKeepButton);
        EXPECT_EQ(Offered(window), (Rows{{"bing.com", "1"}}));
        EXPECT_EQ(Kept(window), (Sites{"qq.com", "google.com", "sina.com.cn"}));

        Select(window, kCookieKept, {"qq.com"});
        Click(window, kCookieRemoveButton);
        EXPECT_EQ(Kept(window), (Sites{"google.com", "sina.com.cn"}));
        EXPECT_EQ(Offered(window), (Rows{{"bing.com", "1"}, {"qq.com", "1"}}));
        EXPECT_EQ(Stored(), Sites{"qq.com"}) << "nothing is stored before \"确定\"";
        Click(window, kCookieConfirm);
    });
    Show();
    EXPECT_EQ(nothingChosen, "请先在左边的列表中选择要保留的网站。");
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(Stored(), (Sites{"google.com", "sina.com.cn"}));
}

TEST_F(CookieKeepWindowTest, CancelAndEscStoreNothing) {
    for (const bool escape : {false, true}) {
        testing::WhileModal([&] {
            HWND window = OpenWindow();
            ASSERT_NE(window, nullptr);
            Select(window, kCookieSites, {"bing.com", "google.com"});
            Click(window, kCookieKeepButton);
            SetText(window, kCookieSiteBox, "example.org");
            Click(window, kCookieAddButton);
            ASSERT_EQ(Kept(window), (Sites{"bing.com", "google.com", "example.org"}));
            if (escape) {
                SetFocus(GetDlgItem(window, kCookieKept));
                testing::PressDialogKey(window, VK_ESCAPE);
            } else {
                Click(window, IDCANCEL);
            }
        });
        Show();
        EXPECT_EQ(OpenWindow(), nullptr) << escape;
        EXPECT_FALSE(FileExists(core_.PathOf(paths::kCookieKeepList))) << escape;
    }
}

// A typed site is added normalised (Enter in its box adds it too); a text
// that names no site or a site kept already is not, with a message.
TEST_F(CookieKeepWindowTest, AddsATypedSiteAndRefusesTextThatNamesNone) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"qq.com"}));
    std::vector<std::string> messages;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        HWND box = GetDlgItem(window, kCookieSiteBox);
        SetText(window, kCookieSiteBox, "https://WWW.Example.org/login");
        Click(window, kCookieAddButton);
        EXPECT_EQ(GetWindowTextLengthW(box), 0);
        SetFocus(box);
        SetText(window, kCookieSiteBox, "Mail.Google.com");
        testing::PressDialogKey(window, VK_RETURN);
        EXPECT_EQ(GetWindowTextLengthW(box), 0);
        EXPECT_TRUE(IsWindow(window)) << "Enter in the box adds, it does not confirm";

        testing::AnswerNextMessageBoxes({IDOK, IDOK, IDOK}, messages);
        for (const char* refused : {"bad site", "a..b", "*.QQ.com"}) {
            SetText(window, kCookieSiteBox, refused);
            Click(window, kCookieAddButton);
        }
        EXPECT_EQ(GetWindowTextGbk(box), "*.QQ.com") << "a refused text stays to be corrected";
        EXPECT_EQ(Kept(window), (Sites{"qq.com", "example.org", "mail.google.com"}));
        Click(window, kCookieConfirm);
    });
    Show();
    EXPECT_EQ(messages, (std::vector<std::string>{kNotASite, kNotASite, "Cookie 保留列表中已有这个网站。"}));
    EXPECT_EQ(Stored(), (Sites{"qq.com", "example.org", "mail.google.com"}));
}

// A file the window cannot replace (another program holds it) gives a message
// and the window stays open with its list; the next "确定" stores it.
TEST_F(CookieKeepWindowTest, AFailedWriteSaysSoAndKeepsTheWindowOpen) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"qq.com"}));
    std::string failure;
    bool stayedOpen = false;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        Select(window, kCookieSites, {"bing.com"});
        Click(window, kCookieKeepButton);
        HANDLE held = CreateFileW(ToWide(core_.PathOf(paths::kCookieKeepList)).c_str(), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        testing::AnswerNextMessageBox(IDOK, failure);
        Click(window, kCookieConfirm);
        CloseHandle(held);
        stayedOpen = IsWindow(window) && Kept(window) == Sites{"qq.com", "bing.com"};
        Click(window, kCookieConfirm);
    });
    Show();
    EXPECT_EQ(failure, "无法保存 Cookie 保留列表！");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_EQ(Stored(), (Sites{"qq.com", "bing.com"}));
}

// A kept list that cannot be read is not replaced by what the window would
// show: a message says so and no window opens.
TEST_F(CookieKeepWindowTest, AnUnreadableKeptListOpensNoWindow) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"qq.com"}));
    HANDLE held = CreateFileW(ToWide(core_.PathOf(paths::kCookieKeepList)).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string message;
    testing::AnswerNextMessageBox(IDOK, message);
    Show();
    CloseHandle(held);
    EXPECT_EQ(message, "无法读取 Cookie 保留列表！");
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(Stored(), Sites{"qq.com"});
}

// "从文件导入..." adds the sites of the CookiesToSave= lines of the chosen file.
TEST_F(CookieKeepWindowTest, ImportsTheSitesOfAnExportedFile) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"qq.com"}));
    const std::string exported = folder_ / "exported.ini";
    ASSERT_TRUE(WriteFileBytes(exported, "[Options]\r\nCookiesToSave=*google.com*|qq.com|mail.163.com\r\n"));
    std::string summary;
    bool dialogShown = false;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        testing::WhileModal([&] {
            HWND dialog = nullptr;
            dialogShown = testing::WaitUntil([&] {
                dialog = testing::FindOwnTopWindow(L"#32770");
                return dialog != nullptr &&
                       (GetDlgItem(dialog, cmb13) != nullptr || GetDlgItem(dialog, edt1) != nullptr);
            });
            if (!dialogShown) {
                return;
            }
            HWND name =
                GetDlgItem(dialog, cmb13) != nullptr ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
            SetWindowTextGbk(name, exported);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // The dialog is hidden at once; it goes when its loop ends.
            testing::WaitUntil([dialog] { return !IsWindowVisible(dialog); });
            testing::AnswerNextMessageBox(IDOK, summary);
        });
        Click(window, kCookieImportButton);
        EXPECT_EQ(Kept(window), (Sites{"qq.com", "google.com", "mail.163.com"}));
        Click(window, kCookieConfirm);
    });
    Show();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(summary, "已从文件加入 2 个网站，1 个已在列表中。");
    EXPECT_EQ(Stored(), (Sites{"qq.com", "google.com", "mail.163.com"}));
}

// Tab walks every control in order from the search box, Shift+Tab back,
// and Esc closes the window.
TEST_F(CookieKeepWindowTest, TabWalksEveryControlInOrder) {
    std::vector<int> visited;
    testing::WhileModal([&] {
        HWND window = OpenWindow();
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        // The window opens with the focus in the search box. Another test's
        // window may hold the desktop's focus meanwhile; the walk starts
        // from the search box all the same.
        if (testing::WaitUntil([window] { return IsChild(window, GetFocus()) != FALSE; }, 5000)) {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCookieSearch);
        }
        SetFocus(GetDlgItem(window, kCookieSearch));
        visited.push_back(GetDlgCtrlID(GetFocus()));
        for (int step = 0; step < 10; ++step) {
            visited.push_back(GetDlgCtrlID(testing::PressDialogKey(window, VK_TAB)));
        }
        visited.push_back(GetDlgCtrlID(testing::PressDialogKey(window, VK_TAB, true)));
        testing::PressDialogKey(window, VK_ESCAPE);
    });
    Show();
    EXPECT_EQ(visited, (std::vector<int>{kCookieSearch, kCookieSites, kCookieKeepButton, kCookieRemoveButton,
                                         kCookieSiteBox, kCookieAddButton, kCookieKept, kCookieImportButton,
                                         kCookieConfirm, IDCANCEL, kCookieSearch, IDCANCEL}));
    EXPECT_EQ(OpenWindow(), nullptr);
}

} // namespace
} // namespace zc
