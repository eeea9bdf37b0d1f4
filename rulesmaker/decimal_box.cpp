/*
 * Subclasses an edit box so typing admits only digits, minus, point and control characters. When
 * the box loses focus, its text is rewritten in the short form ShortDecimalText gives.
 */
#include "rulesmaker/decimal_box.h"

#include "platform/window_text.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

namespace zc {
namespace {

LRESULT CALLBACK DecimalBoxProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR) {
    switch (message) {
    case WM_CHAR:
        if (!IsDecimalBoxKey(static_cast<wchar_t>(wParam))) {
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // Only a changed number is written back, so that leaving a box changes nothing else.
        if (const std::string text = GetWindowTextGbk(edit), shortText = ShortDecimalText(text);
            shortText != text) {
            SetWindowTextGbk(edit, shortText);
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, DecimalBoxProcedure, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

bool IsDecimalBoxKey(wchar_t character) {
    // Characters below space pass, so Backspace and Ctrl shortcuts keep working. Pasted text does
    // not come through WM_CHAR and is only tidied when the box loses focus.
    return character < L' ' || character == L'-' || character == L'.' ||
           (character >= L'0' && character <= L'9');
}

std::string ShortDecimalText(const std::string& text) {
    // Examples: "1.50" gives "1.5"; "abc" or "0" give an empty box; 1234567 gives "1.23457e+06"
    // under %.6g.
    const float value = std::strtof(text.c_str(), nullptr);
    if (value == 0.0f) {
        return "";
    }
    char formatted[64];
    std::snprintf(formatted, sizeof(formatted), "%.6g", static_cast<double>(value));
    return formatted;
}

void MakeDecimalBox(HWND edit) {
    SetWindowSubclass(edit, DecimalBoxProcedure, 0, 0);
}

} // namespace zc
