/*
 * Chooses a face that can show Chinese by asking GDI, in a fixed order, which of several faces is
 * installed, and creates one font from it for each DPI, kept for the whole process in a
 * function-local map. ApplyChineseFont sends that font to a window and its children with
 * WM_SETFONT. PaintStaticOnWhite answers static-control colouring with the system window colours.
 */
#include "platform/ui_font.h"

#include "platform/dpi.h"

#include <map>

namespace zc {
namespace {

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 stops the enumeration at the first match, since one match is enough to know the
    // face is there.
    return 0;
}

bool FontInstalled(const wchar_t* face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

HFONT CreateChineseFont(int dpi) {
    const wchar_t* candidates[] = {L"Microsoft YaHei UI",  L"Microsoft YaHei",   L"SimSun",
                                   L"WenQuanYi Micro Hei", L"WenQuanYi Zen Hei", L"Noto Sans CJK SC"};
    // Used when none of the candidates is found.
    const wchar_t* face = L"SimSun";
    for (const wchar_t* candidate : candidates) {
        if (FontInstalled(candidate)) {
            face = candidate;
            break;
        }
    }
    // A negative height asks for the character height rather than the cell height: 12 pixels at 96
    // DPI, scaled to the given DPI.
    return CreateFontW(-ScaleToDpi(12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

BOOL CALLBACK SetFontOnChild(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

} // namespace

HFONT ChineseUiFont(int dpi) {
    // The fonts are never deleted, so handles given out stay valid for the life of the process.
    static std::map<int, HFONT> fonts;
    // operator[] inserts a null handle for a new DPI, so the font is created on first use; if
    // creation fails, it is tried again on the next call.
    HFONT& font = fonts[dpi];
    if (font == nullptr) {
        font = CreateChineseFont(dpi);
    }
    return font;
}

void ApplyChineseFont(HWND window) {
    const LPARAM font = reinterpret_cast<LPARAM>(ChineseUiFont(WindowDpi(window)));
    SendMessageW(window, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    // EnumChildWindows also visits the children of children, so nested controls get the font too.
    EnumChildWindows(window, SetFontOnChild, font);
}

} // namespace zc

namespace zc {

LRESULT PaintStaticOnWhite(HDC context) {
    SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(context, GetSysColor(COLOR_WINDOW));
    // The brush comes from GetSysColorBrush and belongs to the system, so whoever receives it must
    // not delete it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

} // namespace zc
