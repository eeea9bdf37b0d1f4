#include "platform/window_growth.h"

#include "platform/dpi.h"
#include "platform/window_layout.h"
#include "platform/window_property.h"

#include <algorithm>

namespace zc {
namespace {

// Properties of a child: its edges' shares, left and top in the low word,
// right and bottom in the high word, one byte each.
constexpr const wchar_t* kShares = L"ZcEdgeShares";
// Properties of the window, in pixels at the DPI of kMeasuredDpi.
constexpr const wchar_t* kSmallestClient = L"ZcSmallestClient";
constexpr const wchar_t* kExtraRoom = L"ZcExtraRoom";
constexpr const wchar_t* kMeasuredDpi = L"ZcMeasuredDpi";

EdgeShares SharesOf(HWND child) {
    const POINT packed = PairProperty(child, kShares);
    return EdgeShares{LOBYTE(packed.x), HIBYTE(packed.x), LOBYTE(packed.y), HIBYTE(packed.y)};
}

// Every placed child at its place moved by its shares of the room.
void PlaceChildren(HWND window, SIZE room) {
    const int dpi = WindowDpi(window);
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!HasDesignPlace(child)) {
            continue;
        }
        const EdgeShares shares = SharesOf(child);
        const RECT place = ScaledPlace(DesignPlace(child), dpi);
        const RECT moved{place.left + MulDiv(room.cx, shares.left, 100),
                         place.top + MulDiv(room.cy, shares.top, 100),
                         place.right + MulDiv(room.cx, shares.right, 100),
                         place.bottom + MulDiv(room.cy, shares.bottom, 100)};
        SetWindowPos(child, nullptr, moved.left, moved.top, moved.right - moved.left,
                     moved.bottom - moved.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    KeepStatusBarAtBottom(window);
}

// Whether the smallest size was measured at the window's DPI; between a DPI
// change and the next fitting it was not, and it says nothing.
bool MeasuredAtCurrentDpi(HWND window) {
    return PairProperty(window, kMeasuredDpi).x == WindowDpi(window);
}

} // namespace

void AnchorChild(HWND child, EdgeShares shares) {
    SetPairProperty(child, kShares, MAKEWORD(shares.left, shares.top), MAKEWORD(shares.right, shares.bottom));
}

void FitSmallestSizeToChildren(HWND window, int margin) {
    const int dpi = WindowDpi(window);
    const int measuredDpi = PairProperty(window, kMeasuredDpi).x;
    const POINT room = PairProperty(window, kExtraRoom);
    const SIZE keptRoom = measuredDpi > 0
                              ? SIZE{MulDiv(room.x, dpi, measuredDpi), MulDiv(room.y, dpi, measuredDpi)}
                              : SIZE{0, 0};
    PlaceChildren(window, SIZE{0, 0});
    const SIZE smallest = ClientAreaForChildren(window, margin);
    SetPairProperty(window, kSmallestClient, smallest.cx, smallest.cy);
    SetPairProperty(window, kMeasuredDpi, dpi, 0);
    // A maximised or minimised window keeps the size the system gave it.
    if (!IsZoomed(window) && !IsIconic(window)) {
        ResizeClientArea(window, smallest.cx + keptRoom.cx, smallest.cy + keptRoom.cy);
    }
    FollowClientArea(window, IsIconic(window) ? SIZE_MINIMIZED : SIZE_RESTORED);
}

void FollowClientArea(HWND window, WPARAM sizeType) {
    if (sizeType == SIZE_MINIMIZED || !MeasuredAtCurrentDpi(window)) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    const POINT smallest = PairProperty(window, kSmallestClient);
    const SIZE room{std::max(0L, client.right - smallest.x), std::max(0L, client.bottom - smallest.y)};
    SetPairProperty(window, kExtraRoom, room.cx, room.cy);
    PlaceChildren(window, room);
}

void LimitToSmallestSize(HWND window, MINMAXINFO* limits) {
    if (!MeasuredAtCurrentDpi(window) || IsIconic(window)) {
        return;
    }
    // The frame as the window has it now, menu bar included.
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const POINT smallest = PairProperty(window, kSmallestClient);
    limits->ptMinTrackSize.x = smallest.x + (outer.right - outer.left) - client.right;
    limits->ptMinTrackSize.y = smallest.y + (outer.bottom - outer.top) - client.bottom;
}

bool AnswerGrowthMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int margin) {
    switch (message) {
    case WM_SIZE:
        FollowClientArea(window, wParam);
        return true;
    case WM_GETMINMAXINFO:
        LimitToSmallestSize(window, reinterpret_cast<MINMAXINFO*>(lParam));
        return true;
    case WM_DPICHANGED:
        RescaleForDpi(window, wParam, lParam);
        FitSmallestSizeToChildren(window, margin);
        return true;
    default:
        return false;
    }
}

} // namespace zc
