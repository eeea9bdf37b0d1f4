/*
 * Fills report-style list views through list-view messages: columns with DPI-scaled widths, rows
 * appended at the end, and selections found by walking LVM_GETNEXTITEM.
 */
#include "cleaner/shell/list_view_rows.h"

#include "platform/dpi.h"
#include "platform/gbk.h"

#include <commctrl.h>

namespace zc {

void AddColumns(HWND list, const std::vector<std::pair<const char*, int>>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring title = ToWide(columns[i].first);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = ScaleToDpi(columns[i].second, WindowDpi(list));
        column.pszText = title.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

void AddRow(HWND list, const std::vector<std::wstring>& cells) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // cells must hold at least one string: the first is the item's own text and the rest become
    // subitems 1, 2 and so on.
    item.pszText = const_cast<wchar_t*>(cells[0].c_str());
    const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (std::size_t column = 1; column < cells.size(); ++column) {
        item.iSubItem = static_cast<int>(column);
        item.pszText = const_cast<wchar_t*>(cells[column].c_str());
        // The other cells go to the row index the list returned for the insert, not to the
        // position that was asked for.
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
}

std::vector<int> SelectedRows(HWND list) {
    std::vector<int> rows;
    // Starts at the first selected row, then asks each time for the next selected row after the
    // current one, stopping when -1 comes back.
    for (int row = SelectedRow(list); row >= 0;
         row =
             static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) {
        rows.push_back(row);
    }
    return rows;
}

int SelectedRow(HWND list) {
    // Passing -1 as the start makes the search begin with the first row.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

} // namespace zc
