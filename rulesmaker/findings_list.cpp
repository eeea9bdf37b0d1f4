/*
 * Fills a list box with one row per check finding, each row keeping its script line as item data.
 * A selected row can then be turned back into a selection of that line in the script box.
 */
#include "rulesmaker/findings_list.h"

#include "platform/gbk.h"
#include "platform/window_text.h"

#include <algorithm>
#include <string>

namespace zc {
namespace {

void AddRow(HWND list, const std::string& text, int line, int& widest) {
    // LB_ADDSTRING returns the index where the row landed, so the line is attached to the right
    // row even in a sorted list.
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), line);
    widest = std::max(widest, static_cast<int>(TextExtent(list, text).cx));
}

} // namespace

void FillFindingsList(HWND list, const std::vector<RuleFinding>& findings) {
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    for (const RuleFinding& finding : findings) {
        AddRow(list, FindingText(finding), finding.line, widest);
    }
    if (findings.empty()) {
        AddRow(list, kNothingFound, 0, widest);
    }
    // A few pixels for the row's margins.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}

int SelectedFindingLine(HWND list) {
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    return index == LB_ERR
               ? 0
               : static_cast<int>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void SelectScriptLine(HWND box, int line) {
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), length + 1)));
    std::size_t start = 0;
    for (int n = 1; n < line && start != std::wstring::npos; ++n) {
        start = text.find(L"\r\n", start);
        start = start == std::wstring::npos ? start : start + 2;
    }
    if (start == std::wstring::npos) {
        return;
    }
    const std::size_t end = std::min(text.find(L"\r\n", start), text.size());
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, start, static_cast<LPARAM>(end));
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

} // namespace zc
