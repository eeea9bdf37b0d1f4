/*
 * Drives an owner-data list view as a one-column check list. The list stores no items, only the
 * count that Show sets, and asks for each line's text and mark through LVN_GETDISPINFOW, which
 * AnswerDisplayInfo fills from the model. The marks are state images that MakeMarks draws at the
 * list's DPI. EventOf turns clicks, Enter, Space and selection changes into actions without
 * touching any mark, so the owner applies a switch and then calls Redraw.
 */
#include "cleaner/shell/rule_list_view.h"

#include "platform/dpi.h"
#include "platform/gbk.h"

#include <algorithm>
#include <cwchar>

namespace zc {
namespace {

// State image 1 is the list's first image, a clear box; 2 a checked box.
constexpr int kUnchecked = 1;
constexpr int kChecked = 2;

// Draws the clear box first, so the two marks sit at images 0 and 1, which are state image indices
// 1 and 2; index 0 means no mark.
HIMAGELIST MakeMarks(int dpi) {
    const int size = ScaleToDpi(16, dpi);
    HIMAGELIST marks = ImageList_Create(size, size, ILC_COLOR24, 2, 0);
    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    for (int state : {kUnchecked, kChecked}) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = SelectObject(canvas, bitmap);
        RECT whole{0, 0, size, size};
        FillRect(canvas, &whole, GetSysColorBrush(COLOR_WINDOW));
        const int margin = ScaleToDpi(2, dpi);
        RECT box{margin, margin, size - margin, size - margin};
        DrawFrameControl(canvas, &box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (state == kChecked ? DFCS_CHECKED : 0));
        // The bitmap is taken out of the canvas before ImageList_Add copies it, so it can be
        // deleted right after.
        SelectObject(canvas, old);
        ImageList_Add(marks, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    DeleteDC(canvas);
    ReleaseDC(nullptr, screen);
    return marks;
}

} // namespace

void RuleListView::Attach(HWND listView) {
    list_ = listView;
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // With the state-image bits in the callback mask, the list asks for each line's mark through
    // LVIF_STATE instead of storing it.
    SendMessageW(list_, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    FitColumn();
}

void RuleListView::FitColumn() {
    FitColumnWidth();
    // The list hands back the state image list it replaced, and it is destroyed here so that a DPI
    // change does not leave the earlier marks behind.
    const auto old = reinterpret_cast<HIMAGELIST>(SendMessageW(
        list_, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(MakeMarks(WindowDpi(list_)))));
    if (old != nullptr) {
        ImageList_Destroy(old);
    }
}

void RuleListView::FitColumnWidth() {
    RECT client{};
    GetClientRect(list_, &client);
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, client.right - client.left);
}

void RuleListView::Show(const RulePageModel& model) {
    const auto rows = static_cast<WPARAM>(model.Rows().size());
    // Only the count is set, and the flags keep the scroll position. The invalidation then redraws
    // every visible line, because the same row numbers may now show other rules.
    SendMessageW(list_, LVM_SETITEMCOUNT, rows, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, TRUE);
}

void RuleListView::Redraw(int first, int last) {
    SendMessageW(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
}

int RuleListView::Selected() const {
    // Searching from -1 finds the first selected line; with LVS_SINGLESEL that is the only one.
    return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void RuleListView::Select(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

bool RuleListView::AnswerDisplayInfo(const NMHDR* header, const RulePageModel& model) const {
    if (header->hwndFrom != list_ || header->code != LVN_GETDISPINFOW) {
        return false;
    }
    LVITEMW& item = const_cast<NMLVDISPINFOW*>(reinterpret_cast<const NMLVDISPINFOW*>(header))->item;
    // A row beyond the model is given no text or mark but still counts as handled, so the caller
    // does not look for an event in it.
    if (item.iItem < 0 || item.iItem >= static_cast<int>(model.Rows().size())) {
        return true;
    }
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const std::wstring text = ToWide(model.RowText(item.iItem));
        // The text is cut to the buffer size less one for the terminator: a 300-character line in
        // a 260-character buffer gives 259 characters and the null.
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::wmemcpy(item.pszText, text.c_str(), length);
        item.pszText[length] = L'\0';
    }
    if ((item.mask & LVIF_STATE) != 0) {
        // Only the state-image bits are replaced, and the mask gains them, so the list takes the
        // mark from this answer.
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) |
                     INDEXTOSTATEIMAGEMASK(model.RowChecked(item.iItem) ? kChecked : kUnchecked);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
    return true;
}

RuleListEvent RuleListView::EventOf(const NMHDR* header) const {
    if (header->hwndFrom != list_) {
        return {};
    }
    switch (header->code) {
    case NM_CLICK: {
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<const NMITEMACTIVATE*>(header)->ptAction;
        const auto row =
            static_cast<int>(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (row < 0) {
            return {};
        }
        // A click on a line's mark switches it, and a click elsewhere on the line activates it. A
        // click below the last line hits no row and yields no event.
        return {(hit.flags & LVHT_ONITEMSTATEICON) != 0 ? RuleListAction::Switch : RuleListAction::Activate,
                row};
    }
    case NM_RETURN:
        // Enter and Space act on the selected row, which is -1 when none is selected; the caller
        // checks the row.
        return {RuleListAction::Activate, Selected()};
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_SPACE) {
            return {RuleListAction::Switch, Selected()};
        }
        return {};
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // Only a line becoming selected counts. The matching change on the line that loses the
        // selection is ignored.
        if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) != 0 &&
            (change->uOldState & LVIS_SELECTED) == 0) {
            return {RuleListAction::Select, change->iItem};
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace zc
