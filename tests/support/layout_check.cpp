/*
 * Finds layout faults among the visible direct children of a window and returns them as readable
 * lines, each naming the control by class, id and text. A control may not stick out of the client
 * area, its text must fit, and two controls may overlap only when one is a group box or tab
 * control whose holding area contains the other. The remaining helpers drive a window the way a
 * user would: switching tab pages through WM_NOTIFY, resizing at the window's DPI, and sending a
 * DPI change.
 */
#include "tests/support/layout_check.h"

#include "platform/dpi.h"
#include "platform/gbk.h"
#include "platform/window_text.h"

#include <commctrl.h>

#include <algorithm>

namespace zc::testing {
namespace {

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    // Class names longer than 63 characters are cut; the name is converted to GBK for messages.
    GetClassNameW(window, name, 64);
    return ToGbk(name);
}

bool IsClass(HWND window, const wchar_t* name) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // Class names are compared without regard to case.
    return lstrcmpiW(className, name) == 0;
}

bool IsGroupBox(HWND window) {
    // BS_TYPEMASK isolates the button type from the other style bits.
    return IsClass(window, L"Button") && (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

std::string NameOf(HWND window) {
    const std::string text = GetWindowTextGbk(window);
    return ClassOf(window) + " " + std::to_string(GetDlgCtrlID(window)) +
           (text.empty() ? "" : " \"" + text + "\"");
}

RECT PlaceIn(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // Turns the child's screen rectangle into the parent's client coordinates, handing the RECT
    // over as two POINTs.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool Contains(const RECT& outer, const RECT& inner) {
    // Shared edges count as inside.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The part of a container that may hold other controls: a tab control's area
// below its tabs, a group box whole.
RECT HoldingArea(HWND parent, HWND container) {
    RECT area = PlaceIn(parent, container);
    if (IsClass(container, WC_TABCONTROLW)) {
        RECT tab{};
        const auto count = SendMessageW(container, TCM_GETITEMCOUNT, 0, 0);
        for (LPARAM i = 0; i < count; ++i) {
            SendMessageW(container, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
            // Tab rectangles are relative to the tab control, so its top plus each tab's bottom
            // gives the lowest edge of the tabs; the maximum covers several rows.
            area.top = std::max<LONG>(area.top, PlaceIn(parent, container).top + tab.bottom);
        }
    }
    return area;
}

bool MayHold(HWND container) {
    return IsGroupBox(container) || IsClass(container, WC_TABCONTROLW);
}

std::string TextProblem(HWND control) {
    const std::string text = GetWindowTextGbk(control);
    RECT client{};
    GetClientRect(control, &client);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (IsClass(control, L"Static") && !text.empty()) {
        // A static's text is measured wrapped at the client width and must fit both ways.
        const SIZE needed = TextExtent(control, text, client.right);
        if (needed.cx > client.right || needed.cy > client.bottom) {
            return "its text needs " + std::to_string(needed.cx) + " x " + std::to_string(needed.cy) +
                   " but has " + std::to_string(client.right) + " x " + std::to_string(client.bottom);
        }
    } else if (IsClass(control, L"Button") && !text.empty()) {
        // A fixed margin comes off the width, larger for group boxes. Height is checked only for
        // other buttons, against the client height less 4.
        const int room = client.right - (IsGroupBox(control) ? 16 : 6);
        // A multi-line button's caption wraps within its room.
        const SIZE needed = TextExtent(control, text, (style & BS_MULTILINE) != 0 ? room : 0);
        if (needed.cx > room || (!IsGroupBox(control) && needed.cy > client.bottom - 4)) {
            return "its caption needs " + std::to_string(needed.cx) + " x " + std::to_string(needed.cy) +
                   " but has " + std::to_string(room) + " x " + std::to_string(client.bottom);
        }
    } else if (IsClass(control, STATUSCLASSNAMEW)) {
        // The last part ends at the bar's right edge (-1) or beyond it.
        int ends[256] = {};
        // Returns the number of parts and fills in up to 256 right edges.
        const auto parts = SendMessageW(control, SB_GETPARTS, 256, reinterpret_cast<LPARAM>(ends));
        const int lastEnd = parts > 0 ? ends[parts - 1] : 0;
        // For example, a bar 400 wide whose last part ends at 300 is reported.
        if (lastEnd != -1 && lastEnd < client.right) {
            return "its last part ends at " + std::to_string(lastEnd) + " of " + std::to_string(client.right);
        }
    } else if (IsClass(control, L"Edit") && (style & ES_MULTILINE) == 0) {
        // One line of a single-line edit must fit a sample with a CJK character, a capital and a
        // descender.
        const SIZE line = TextExtent(control, "国Ag");
        if (line.cy > client.bottom) {
            return "a line of text needs " + std::to_string(line.cy) + " but the box has " +
                   std::to_string(client.bottom);
        }
    }
    return "";
}

} // namespace

std::vector<std::string> LayoutProblems(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // Hidden children are skipped, so only the page currently shown is checked.
        if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) {
            children.push_back(child);
        }
    }
    RECT client{};
    GetClientRect(window, &client);
    std::vector<std::string> problems;
    for (size_t i = 0; i < children.size(); ++i) {
        const RECT place = PlaceIn(window, children[i]);
        if (!Contains(client, place)) {
            problems.push_back(NameOf(children[i]) + " sticks out of the window");
        }
        if (const std::string text = TextProblem(children[i]); !text.empty()) {
            problems.push_back(NameOf(children[i]) + ": " + text);
        }
        // Checks each pair once. For example, a button inside a tab control below its tabs passes,
        // while one that covers the row of tabs is reported.
        for (size_t j = i + 1; j < children.size(); ++j) {
            const RECT other = PlaceIn(window, children[j]);
            RECT common{};
            if (!IntersectRect(&common, &place, &other)) {
                continue;
            }
            const bool iHolds = MayHold(children[i]) && Contains(HoldingArea(window, children[i]), other);
            const bool jHolds = MayHold(children[j]) && Contains(HoldingArea(window, children[j]), place);
            if (!iHolds && !jHolds) {
                problems.push_back(NameOf(children[i]) + " and " + NameOf(children[j]) + " overlap");
            }
        }
    }
    return problems;
}

std::vector<std::string> LayoutProblemsOnEveryPage(HWND window) {
    HWND tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
    std::vector<std::string> problems;
    const auto pages = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
    for (LRESULT page = 0; page < pages; ++page) {
        SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
        // TCM_SETCURSEL sends no notification, so TCN_SELCHANGE is sent to the parent by hand to
        // make it show the page.
        NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(window, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        for (const std::string& problem : LayoutProblems(window)) {
            problems.push_back("page " + std::to_string(page) + ": " + problem);
        }
    }
    return problems;
}

void ClickTab(HWND window, int page) {
    HWND tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    // Sends both notifications, in the order a mouse click on a tab produces them.
    for (UINT code : {static_cast<UINT>(TCN_SELCHANGE), static_cast<UINT>(NM_CLICK)}) {
        NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), code};
        SendMessageW(window, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
}

void DragToSize(HWND window, int width, int height) {
    const int dpi = WindowDpi(window);
    // Width and height are scaled with ScaleToDpi for the window's DPI before resizing; position
    // and Z order stay.
    SetWindowPos(window, nullptr, 0, 0, ScaleToDpi(width, dpi), ScaleToDpi(height, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

long AreaOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

void SendDpiChange(HWND window, int fromDpi, int toDpi) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // Scales the current rectangle by toDpi/fromDpi; for example, a left edge of 100 going from 96
    // to 144 dpi becomes 150.
    RECT suggested{MulDiv(rect.left, toDpi, fromDpi), MulDiv(rect.top, toDpi, fromDpi),
                   MulDiv(rect.right, toDpi, fromDpi), MulDiv(rect.bottom, toDpi, fromDpi)};
    // The new DPI goes in both words of wParam, for X and for Y.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(toDpi, toDpi), reinterpret_cast<LPARAM>(&suggested));
}

} // namespace zc::testing
