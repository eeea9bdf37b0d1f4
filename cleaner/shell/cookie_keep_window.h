#pragma once
// The modal window "Cookie 保留列表". On the left, the sites that have cookies
// in the browsers' profiles and that no kept site keeps, with their counts and
// a search box; on the right, the kept sites, with a box and "添加" for a site
// typed by hand. "保留 >" and "< 移除" move the selected sites across,
// "从文件导入..." adds the sites of an exported "CookiesToSave=" file;
// "确定" stores the kept list, "取消" and Esc leave it as it was.
#include "cleaner/browsers/browser_profiles.h"
#include "cleaner/store/cleaner_core.h"

#include <windows.h>

namespace zc {

// Identifiers of the window's controls (tests use them); "取消" is IDCANCEL.
enum : int {
    kCookieSearchLabel = 3201,
    kCookieSearch = 3202,
    kCookieSites = 3203,
    kCookieUnread = 3204,
    kCookieKeepButton = 3205,
    kCookieRemoveButton = 3206,
    kCookieSiteBox = 3207,
    kCookieAddButton = 3208,
    kCookieKept = 3209,
    kCookieImportButton = 3210,
    kCookieConfirm = 3211,
};

inline constexpr const wchar_t* kCookieKeepWindowClass = L"ZephonCleanerCookieKeep";

// Reads the cookie databases of the profiles below roots, then shows the
// window over owner and returns when it is closed. While it is open, another
// call brings it to the front instead.
void ShowCookieKeepWindow(HWND owner, const CleanerCore& core, const BrowserRoots& roots);

} // namespace zc
