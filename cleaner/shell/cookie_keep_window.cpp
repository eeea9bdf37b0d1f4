/*
 * Drives the modal cookie-keep window. ShowCookieKeepWindow opens the frame and reads the stored
 * kept list, then the sites in each browser profile's cookie database. It builds a
 * CookieKeepChoice from both and then creates the controls. Each button handler edits that choice
 * and calls FillLists, which rebuilds both list views from it, so the lists show the choice as it
 * stands. The left rows are remembered in CookieKeepState::shown, so a selected row number maps
 * back to its site. Only Confirm writes the kept list, and only a successful write closes the
 * window.
 */
#include "cleaner/shell/cookie_keep_window.h"

#include "cleaner/shell/list_view_rows.h"
#include "cleaner/shell/modal_frame.h"
#include "cleaner/store/cookie_keep_file.h"
#include "common/cookie_keep_choice.h"
#include "common/cookie_keep_list.h"
#include "common/utf8_text.h"
#include "platform/dpi.h"
#include "platform/file_system.h"
#include "platform/open_file_dialog.h"
#include "platform/ui_font.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

constexpr const char* kCaption = "Cookie 保留列表";
// Widths in 96-DPI units, used when the columns are created; FitLayout sets them again, scaled to
// the window's DPI.
constexpr int kSiteColumnWidth = 176;
constexpr int kCountColumnWidth = 72;
constexpr int kKeptColumnWidth = 248;

struct CookieKeepState {
    const CleanerCore& core;
    // Empty until the kept file and the cookie databases have been read; the procedure ignores
    // commands until then.
    std::optional<CookieKeepChoice> choice;
    std::vector<CookieSite> shown; // the rows of the left list
};

// Widens each UTF-16 unit to a wchar_t, which is 16 bits on Windows, so the list rows can take
// text held as UTF-8.
std::wstring WideOfUtf8(const std::string& text) {
    const std::u16string wide = Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string Utf8Of(HWND control) {
    // Sized one beyond the length for the terminator GetWindowTextW writes, then cut to the count
    // it returns, so no trailing null stays in the string.
    std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    wide.resize(
        static_cast<std::size_t>(GetWindowTextW(control, wide.data(), static_cast<int>(wide.size()))));
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// Empty when every database was read, and the note under the left list is then hidden; for
// example, 2 gives a note that names 2 unread databases.
std::string UnreadText(int unread) {
    return unread == 0 ? ""
                       : "有 " + std::to_string(unread) +
                             " 个 Cookie 数据库未能读取（浏览器可能正在运行），其中的网站未列出。";
}

// The sites with cookies in every profile's database, and how many of the
// databases could not be read.
std::vector<CookieSite> ReadCookieSites(const BrowserRoots& roots, int& unread) {
    std::vector<CookieSite> sites;
    unread = 0;
    for (const BrowserProfile& profile : FindBrowserProfiles(roots)) {
        // A profile without a cookie database path is skipped and is not counted as unread.
        if (profile.cookies.empty()) {
            continue;
        }
        const CookieSiteList list =
            ListCookieSites(profile.family == BrowserFamily::Chromium ? CookieDatabaseKind::Chromium
                                                                      : CookieDatabaseKind::Firefox,
                            profile.cookies);
        unread += list.read ? 0 : 1;
        // A database that could not be read still has its list merged; its read flag only adds to
        // the unread count.
        MergeCookieSites(sites, list.sites);
    }
    return sites;
}

void FillLists(HWND window, CookieKeepState& state) {
    HWND sites = GetDlgItem(window, kCookieSites);
    // Both lists are rebuilt whole from the choice, so any selection is lost after each change.
    SendMessageW(sites, LVM_DELETEALLITEMS, 0, 0);
    // The left rows depend on the search text, and shown is replaced in the same step, so its
    // indexes match the rows added below.
    state.shown = state.choice->Offered(Utf8Of(GetDlgItem(window, kCookieSearch)));
    for (const CookieSite& site : state.shown) {
        AddRow(sites, {WideOfUtf8(site.site), std::to_wstring(site.rows)});
    }
    HWND kept = GetDlgItem(window, kCookieKept);
    SendMessageW(kept, LVM_DELETEALLITEMS, 0, 0);
    for (const std::string& site : state.choice->Kept()) {
        AddRow(kept, {WideOfUtf8(site)});
    }
}

void KeepSelected(HWND window, CookieKeepState& state) {
    std::vector<std::string> chosen;
    // Selected row numbers index shown, because FillLists added the rows in that same order.
    for (int row : SelectedRows(GetDlgItem(window, kCookieSites))) {
        chosen.push_back(state.shown[static_cast<std::size_t>(row)].site);
    }
    if (chosen.empty()) {
        ShowMessageBox(window, "请先在左边的列表中选择要保留的网站。", kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    state.choice->Keep(chosen);
    FillLists(window, state);
}

void RemoveSelected(HWND window, CookieKeepState& state) {
    std::vector<std::string> chosen;
    for (int row : SelectedRows(GetDlgItem(window, kCookieKept))) {
        // The right rows were added in the order of Kept(), so a row number indexes it directly;
        // the names are copied before Remove changes that list.
        chosen.push_back(state.choice->Kept()[static_cast<std::size_t>(row)]);
    }
    if (chosen.empty()) {
        ShowMessageBox(window, "请先在右边的列表中选择要移除的网站。", kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    state.choice->Remove(chosen);
    FillLists(window, state);
}

void AddTyped(HWND window, CookieKeepState& state) {
    HWND box = GetDlgItem(window, kCookieSiteBox);
    std::string site;
    // Only a successful addition clears the box; after the other outcomes the typed text stays so
    // it can be corrected.
    switch (state.choice->Add(Utf8Of(box), site)) {
    case KeptSiteAddition::Added:
        SetWindowTextW(box, L"");
        FillLists(window, state);
        break;
    case KeptSiteAddition::AlreadyKept:
        ShowMessageBox(window, "Cookie 保留列表中已有这个网站。", kCaption, MB_OK | MB_ICONINFORMATION);
        break;
    case KeptSiteAddition::NotASite:
        ShowMessageBox(
            window, "未加入 Cookie 保留列表：这不是网站名称，请写成 google.com 或 mail.qq.com 这样的形式。",
            kCaption, MB_OK | MB_ICONWARNING);
        break;
    }
    // Focus goes back to the box in every case, so the next site can be typed as soon as any
    // message is closed.
    SetFocus(box);
}

void ImportFile(HWND window, CookieKeepState& state) {
    const std::string path = ChooseFileToOpen(
        window, {{"设置文件 (*.ini;*.txt)", L"*.ini;*.txt"}, {"所有文件 (*.*)", L"*.*"}}, OFN_FILEMUSTEXIST);
    if (path.empty()) {
        return;
    }
    std::string bytes;
    // Any outcome other than kRead counts as a failure to read.
    if (ReadWholeFile(path, bytes) != ReadOutcome::kRead) {
        ShowMessageBox(window, "无法读取文件：" + path, kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // Only the sites that CookiesToSave= lists are taken, and an empty result leaves the kept list
    // as it was.
    const std::vector<std::string> imported = ImportCookiesToSave(bytes);
    if (imported.empty()) {
        ShowMessageBox(window, "文件中没有 CookiesToSave= 列出的网站：" + path, kCaption,
                       MB_OK | MB_ICONWARNING);
        return;
    }
    // The number added is how much the kept list grew; for example, if 5 sites are imported and
    // the list goes from 10 to 13, the message reports 3 added and 2 already present.
    const std::size_t before = state.choice->Kept().size();
    state.choice->Keep(imported);
    const std::size_t added = state.choice->Kept().size() - before;
    FillLists(window, state);
    ShowMessageBox(window,
                   "已从文件加入 " + std::to_string(added) + " 个网站，" +
                       std::to_string(imported.size() - added) + " 个已在列表中。",
                   kCaption, MB_OK | MB_ICONINFORMATION);
}

void Confirm(HWND window, const CookieKeepState& state) {
    // A failed write leaves the window open with the choice unsaved, so the user can try again or
    // cancel.
    if (!WriteCookieKeepFile(state.core, state.choice->Kept())) {
        ShowMessageBox(window, "无法保存 Cookie 保留列表！", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    DestroyWindow(window);
}

// The note under the left list takes the height its text needs, broken into
// lines at its width; the lists' columns take their widths at the DPI.
void FitLayout(HWND window) {
    HWND note = GetDlgItem(window, kCookieUnread);
    const RECT place = DesignPlace(note);
    const int dpi = WindowDpi(window);
    const int width = place.right - place.left;
    const SIZE needed = TextExtent(note, GetWindowTextGbk(note), ScaleToDpi(width, dpi));
    // The measured height is in pixels at the window's DPI and goes back to 96-DPI units, rounded
    // up, plus one; for example, 40 pixels at 144 DPI gives (40*96+143)/144 = 27, then 28.
    PlaceChild(note, place.left, place.top, width, (needed.cy * 96 + dpi - 1) / dpi + 1);
    const struct {
        int list;
        int column;
        int width;
    } columns[] = {{kCookieSites, 0, kSiteColumnWidth},
                   {kCookieSites, 1, kCountColumnWidth},
                   {kCookieKept, 0, kKeptColumnWidth}};
    for (const auto& column : columns) {
        SendMessageW(GetDlgItem(window, column.list), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column.column),
                     ScaleToDpi(column.width, dpi));
    }
    FitClientAreaToChildren(window, 8);
}

LRESULT CALLBACK CookieKeepProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // state is null until the frame has attached it, and choice is empty until
    // ShowCookieKeepWindow has read both sources; commands that come earlier go to the frame.
    auto* state = AttachedState<CookieKeepState>(window, message, lParam);
    if (message == WM_COMMAND && state != nullptr && state->choice) {
        switch (LOWORD(wParam)) {
        case kCookieSearch:
            // Refilling on each edit filters the left list as the user types.
            if (HIWORD(wParam) == EN_CHANGE) {
                FillLists(window, *state);
            }
            return 0;
        case kCookieKeepButton:
            KeepSelected(window, *state);
            return 0;
        case kCookieRemoveButton:
            RemoveSelected(window, *state);
            return 0;
        case kCookieAddButton:
            AddTyped(window, *state);
            return 0;
        case kCookieImportButton:
            ImportFile(window, *state);
            return 0;
        case kCookieConfirm:
            Confirm(window, *state);
            return 0;
        case IDOK: // Enter: "添加" in the box for a site, nothing in the search box, else "确定".
            if (GetFocus() == GetDlgItem(window, kCookieSiteBox)) {
                AddTyped(window, *state);
            } else if (GetFocus() != GetDlgItem(window, kCookieSearch)) {
                Confirm(window, *state);
            }
            return 0;
        default:
            break;
        }
    }
    LRESULT result = 0;
    // Messages the frame answers, with FitLayout as its layout step, end there; all others go to
    // the default procedure.
    return AnswerModalFrameMessage(window, message, wParam, lParam, FitLayout, result)
               ? result
               : DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateList(HWND window, int x, int id, const std::vector<std::pair<const char*, int>>& columns) {
    // Both lists share one top and size; only their x and their columns differ.
    HWND list =
        CreateChild(window, WC_LISTVIEWW, "", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, x, 40,
                    272, 256, id, WS_EX_CLIENTEDGE);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    AddColumns(list, columns);
    return list;
}

void CreateControls(HWND window, int unread) {
    const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    const DWORD box = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    CreateChild(window, L"STATIC", "搜索：", WS_VISIBLE | SS_CENTERIMAGE, 8, 8, 44, 24, kCookieSearchLabel);
    CreateChild(window, L"EDIT", "", box, 52, 8, 228, 24, kCookieSearch, WS_EX_CLIENTEDGE);
    CreateList(window, 8, kCookieSites, {{"网站", kSiteColumnWidth}, {"Cookie 数", kCountColumnWidth}});
    // The unread note is created hidden when every database was read.
    CreateChild(window, L"STATIC", UnreadText(unread), unread > 0 ? WS_VISIBLE : 0, 8, 302, 272, 20,
                kCookieUnread);
    CreateChild(window, L"BUTTON", "保留 >", button, 288, 120, 96, 32, kCookieKeepButton);
    CreateChild(window, L"BUTTON", "< 移除", button, 288, 160, 96, 32, kCookieRemoveButton);
    CreateChild(window, L"EDIT", "", box, 392, 8, 188, 24, kCookieSiteBox, WS_EX_CLIENTEDGE);
    CreateChild(window, L"BUTTON", "添加", button, 588, 4, 76, 32, kCookieAddButton);
    CreateList(window, 392, kCookieKept, {{"保留的网站", kKeptColumnWidth}});
    CreateChild(window, L"BUTTON", "从文件导入...", button, 392, 302, 120, 32, kCookieImportButton);
    // The default button; Enter arrives at the procedure as IDOK, and focus decides there what it
    // does.
    CreateChild(window, L"BUTTON", "确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 504, 352, 76, 32,
                kCookieConfirm);
    CreateChild(window, L"BUTTON", "取消", button, 588, 352, 76, 32, IDCANCEL);
    ApplyChineseFont(window);
}

} // namespace

void ShowCookieKeepWindow(HWND owner, const CleanerCore& core, const BrowserRoots& roots) {
    // state lives on this stack frame for the whole modal run, since the procedure keeps a pointer
    // to it.
    CookieKeepState state{core, std::nullopt, {}};
    HWND window = OpenModalFrame(owner, kCookieKeepWindowClass, CookieKeepProcedure, &state, kCaption, 60, 60,
                                 688, 440);
    // No window was opened, so nothing is read.
    if (window == nullptr) {
        return;
    }
    // An unreadable list is not replaced by what the window would show.
    bool readFailed = false;
    std::vector<std::string> kept = ReadCookieKeepFile(core, readFailed);
    if (readFailed) {
        DestroyWindow(window);
        ShowMessageBox(owner, "无法读取 Cookie 保留列表！", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    int unread = 0;
    // The cookie databases are read only once the kept list has been read, so a failure with the
    // kept list skips that work.
    state.choice.emplace(ReadCookieSites(roots, unread), std::move(kept));
    CreateControls(window, unread);
    FillLists(window, state);
    FitLayout(window);
    // Focus starts in the search box.
    RunModalWindow(owner, window, GetDlgItem(window, kCookieSearch));
}

} // namespace zc
