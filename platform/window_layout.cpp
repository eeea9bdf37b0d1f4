/*
 * Keeps each child's 96-DPI rectangle as two window properties and shows it scaled to the current
 * DPI. PlaceChild stores the rectangle and moves the child. DesignPlace and HasDesignPlace read
 * the rectangle back. On a DPI change, RescaleForDpi takes the suggested window rectangle,
 * reapplies the font and re-shows each descendant that has a stored rectangle.
 * ClientAreaForChildren measures the children as they stand when it runs, so
 * FitClientAreaToChildren reflects only placements made before it and then re-docks any status
 * bar.
 */
#include "platform/window_layout.h"

#include "platform/dpi.h"
#include "platform/ui_font.h"
#include "platform/window_property.h"
#include "platform/window_text.h"

#include <commctrl.h>

#include <algorithm>

namespace zc {
namespace {

// The 96-DPI rectangle, as two properties of the child: x and y, width and height.
constexpr const wchar_t* kPlaceCorner = L"ZcPlaceCorner";
constexpr const wchar_t* kPlaceSize = L"ZcPlaceSize";

// SWP_NOZORDER keeps the child's place in the z-order, which is also the order Tab follows among
// the controls.
void ShowAtDpi(HWND child, const RECT& place, int dpi) {
    const RECT scaled = ScaledPlace(place, dpi);
    SetWindowPos(child, nullptr, scaled.left, scaled.top, scaled.right - scaled.left,
                 scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// EnumChildWindows calls this for each descendant. Children without a stored rectangle stay where
// they are, and TRUE keeps the enumeration going.
BOOL CALLBACK ReplaceChild(HWND child, LPARAM dpi) {
    if (HasDesignPlace(child)) {
        ShowAtDpi(child, DesignPlace(child), static_cast<int>(dpi));
    }
    return TRUE;
}

bool IsStatusBar(HWND window) {
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    return lstrcmpiW(className, STATUSCLASSNAMEW) == 0;
}

} // namespace

// Each edge is scaled on its own, rather than the width. A control whose left equals a neighbour's
// right therefore still touches it after scaling, whatever rounding ScaleToDpi does.
RECT ScaledPlace(const RECT& place, int dpi) {
    return RECT{ScaleToDpi(place.left, dpi), ScaleToDpi(place.top, dpi), ScaleToDpi(place.right, dpi),
                ScaleToDpi(place.bottom, dpi)};
}

void PlaceChild(HWND child, int x, int y, int width, int height) {
    SetPairProperty(child, kPlaceCorner, x, y);
    SetPairProperty(child, kPlaceSize, width, height);
    ShowAtDpi(child, RECT{x, y, x + width, y + height}, WindowDpi(GetParent(child)));
}

RECT DesignPlace(HWND child) {
    const POINT corner = PairProperty(child, kPlaceCorner);
    const POINT size = PairProperty(child, kPlaceSize);
    return RECT{corner.x, corner.y, corner.x + size.x, corner.y + size.y};
}

// TextExtent measures in pixels at the label's current DPI, and ScaleFromDpi turns that back into
// 96-DPI units for the comparison. A label is never narrowed, and it keeps its corner and height.
void WidenToText(HWND label) {
    const RECT place = DesignPlace(label);
    const int needed = ScaleFromDpi(TextExtent(label, GetWindowTextGbk(label)).cx, WindowDpi(label));
    if (needed > place.right - place.left) {
        PlaceChild(label, place.left, place.top, needed, place.bottom - place.top);
    }
}

void RescaleForDpi(HWND window, WPARAM wParam, LPARAM lParam) {
    const int dpi = HIWORD(wParam);
    RememberWindowDpi(window, dpi);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyChineseFont(window);
    EnumChildWindows(window, ReplaceChild, dpi);
}

void CentreOverOwner(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    RECT ownerRect{};
    RECT own{};
    if (owner == nullptr || !GetWindowRect(owner, &ownerRect) || !GetWindowRect(window, &own)) {
        return;
    }
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Example: an owner from 100 to 900 and a window 400 wide give x = (100 + 900 - 400) / 2 =
    // 300, so the window spans 300 to 700 around the owner's centre at 500.
    SetWindowPos(window, nullptr, (ownerRect.left + ownerRect.right - width) / 2,
                 (ownerRect.top + ownerRect.bottom - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A child placed with width and height both 0 stores a null property, so it counts as having none.
bool HasDesignPlace(HWND child) {
    return GetPropW(child, kPlaceSize) != nullptr;
}

SIZE ClientAreaForChildren(HWND window, int margin) {
    POINT end{0, 0};
    HWND statusBar = nullptr;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsStatusBar(child)) {
            statusBar = child;
            continue;
        }
        RECT rect{};
        GetWindowRect(child, &rect);
        // GetWindowRect gives screen coordinates. Mapping both corners into the window's client
        // coordinates makes them comparable with the client size this returns.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        end.x = std::max(end.x, rect.right);
        end.y = std::max(end.y, rect.bottom);
    }
    const int gap = ScaleToDpi(margin, WindowDpi(window));
    int statusHeight = 0;
    if (statusBar != nullptr) {
        SendMessageW(statusBar, WM_SIZE, 0, 0); // takes the height its font needs
        RECT rect{};
        GetWindowRect(statusBar, &rect);
        statusHeight = rect.bottom - rect.top;
    }
    return SIZE{end.x + gap, end.y + gap + statusHeight};
}

void KeepStatusBarAtBottom(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsStatusBar(child)) {
            SendMessageW(child, WM_SIZE, 0, 0);
        }
    }
}

void FitClientAreaToChildren(HWND window, int margin) {
    const SIZE area = ClientAreaForChildren(window, margin);
    ResizeClientArea(window, area.cx, area.cy);
    KeepStatusBarAtBottom(window);
}

} // namespace zc
