/*
 * Shows a cleanup report in a resizable owned window whose list view stores no items of its own.
 * The list asks for each visible cell through LVN_GETDISPINFOW, and FillItem answers from the
 * report. The report's files, registry items and kept personal files share one row index space,
 * and order_ maps list rows onto it, so sorting only reorders order_. ShowDetailsWindow hands a
 * new report to a window that is already open, or else creates one and passes the report as the
 * creation parameter.
 */
#include "cleaner/shell/details_window.h"

#include "cleaner/engine/size_text.h"
#include "platform/dpi.h"
#include "platform/gbk.h"
#include "platform/ui_font.h"
#include "platform/window_growth.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace zc {
namespace {

constexpr int kListId = 100;
enum Column { kRuleColumn, kPathColumn, kSizeColumn };

class DetailsWindow {
  public:
    DetailsWindow(HWND window, std::shared_ptr<const CleanupReport> report)
        : window_(window), report_(std::move(report)) {}

    // The creation parameter points to the caller's shared_ptr, and the new object copies it, so
    // the report stays alive after ShowDetailsWindow returns.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return RouteToWindowObject<DetailsWindow>(
            window, message, wParam, lParam, [](HWND created, void* parameter) {
                auto* report = static_cast<std::shared_ptr<const CleanupReport>*>(parameter);
                return new DetailsWindow(created, *report);
            });
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
        if (AnswerGrowthMessage(window_, message, wParam, lParam, 0)) {
            return 0;
        }
        switch (message) {
        case WM_CREATE:
            CreateList();
            // report_ was set by the constructor, and Show fills the new list from it.
            Show(report_);
            return 0;
        case WM_SETFOCUS:
            SetFocus(list_);
            return 0;
        case WM_NOTIFY:
            return OnNotify(reinterpret_cast<NMHDR*>(lParam));
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
        }
    }

    void Show(std::shared_ptr<const CleanupReport> report) {
        report_ = std::move(report);
        // One entry for each row across all three parts; for example, 3 files, 2 registry items
        // and 1 kept file give 6 rows, with rows 3 and 4 registry and row 5 kept.
        order_.resize(report_->files.size() + report_->registry.size() + report_->keptPersonal.size());
        std::iota(order_.begin(), order_.end(), std::size_t{0});
        // The rows start in report order, so no column counts as sorted and the next click on any
        // column sorts it ascending.
        sortColumn_ = -1;
        // With LVS_OWNERDATA only the count is set; the redraw makes the list ask again for each
        // visible cell.
        SendMessageW(list_, LVM_SETITEMCOUNT, order_.size(), 0);
        InvalidateRect(list_, nullptr, TRUE);
        const std::string registry =
            report_->registry.empty() ? "" : "，" + FormatCount(report_->registry.size()) + " 个注册表项";
        SetWindowTextGbk(window_, "查看详情 - " + FormatCount(report_->TotalFiles()) + " 个文件，" +
                                      FormatByteSize(report_->TotalBytes()) + registry +
                                      KeptPersonalText(report_->keptPersonal.size()));
    }

  private:
    // The list fills the window, which is never smaller than at first.
    void CreateList() {
        list_ = CreateChild(window_, WC_LISTVIEWW, "",
                            WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0,
                            704, 380, kListId, WS_EX_CLIENTEDGE);
        AnchorChild(list_, kTakesAllRoom);
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
        const struct {
            const char* title;
            int width;
            int format;
        } columns[] = {{"规则", 120, LVCFMT_LEFT}, {"路径", 460, LVCFMT_LEFT}, {"大小", 90, LVCFMT_RIGHT}};
        for (int i = 0; i < 3; ++i) {
            std::wstring title = ToWide(columns[i].title);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = columns[i].format;
            // Widths are in 96-DPI units, scaled to the window's DPI.
            column.cx = ScaleToDpi(columns[i].width, WindowDpi(window_));
            column.pszText = title.data();
            SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        ApplyChineseFont(window_);
        FitSmallestSizeToChildren(window_, 0);
    }

    LRESULT OnNotify(NMHDR* header) {
        if (header->hwndFrom != list_) {
            return 0;
        }
        switch (header->code) {
        case LVN_GETDISPINFOW:
            FillItem(reinterpret_cast<NMLVDISPINFOW*>(header)->item);
            break;
        case LVN_COLUMNCLICK:
            SortBy(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
            break;
        case LVN_KEYDOWN:
            if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_ESCAPE) {
                DestroyWindow(window_);
            }
            break;
        default:
            break;
        }
        return 0;
    }

    void FillItem(LVITEMW& item) {
        // Only text requests for rows inside order_ are answered; any other request leaves the
        // item unchanged.
        if (!(item.mask & LVIF_TEXT) || item.iItem < 0 ||
            static_cast<std::size_t>(item.iItem) >= order_.size()) {
            return;
        }
        const std::size_t row = order_[static_cast<std::size_t>(item.iItem)];
        const std::string text = item.iSubItem == kRuleColumn   ? RuleOf(row)
                                 : item.iSubItem == kPathColumn ? PathOf(row)
                                 : IsFile(row)                  ? FormatByteSize(report_->files[row].size)
                                 : IsKept(row)                  ? "个人文件，保留"
                                                                : "注册表";
        // The text is kept in a member so its buffer outlives this call; lstrcpynW copies at most
        // cchTextMax characters counting the terminator, which cuts off longer text.
        shownText_ = ToWide(text);
        lstrcpynW(item.pszText, shownText_.c_str(), item.cchTextMax);
    }

    // A second click on the same column reverses the order.
    void SortBy(int column) {
        ascending_ = column == sortColumn_ ? !ascending_ : true;
        sortColumn_ = column;
        auto less = [&](std::size_t a, std::size_t b) {
            switch (column) {
            case kRuleColumn:
                // Rows of different rules sort by rule name, and rows of one rule keep their
                // report order, reversed when descending; two rules with the same name compare
                // equal.
                return RuleIndexOf(a) != RuleIndexOf(b) ? RuleOf(a) < RuleOf(b) : a < b;
            case kPathColumn:
                return PathOf(a) < PathOf(b);
            default:
                // Registry and kept rows count as size 0, so they gather at the small end.
                return SizeOf(a) < SizeOf(b);
            }
        };
        // The stable sort keeps the earlier order among equal keys, so ties from the last sort
        // survive a sort by another column.
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::size_t a, std::size_t b) { return ascending_ ? less(a, b) : less(b, a); });
        InvalidateRect(list_, nullptr, TRUE);
    }

    // Rows are the report's files, then its registry keys and values, then
    // the personal files that stayed.
    bool IsFile(std::size_t row) const { return row < report_->files.size(); }
    bool IsKept(std::size_t row) const { return row >= report_->files.size() + report_->registry.size(); }
    const RemovedFile& KeptAt(std::size_t row) const {
        return report_->keptPersonal[row - report_->files.size() - report_->registry.size()];
    }
    const RemovedRegistryItem& RegistryAt(std::size_t row) const {
        return report_->registry[row - report_->files.size()];
    }
    std::size_t RuleIndexOf(std::size_t row) const {
        // Each part's own rule index selects the name in report_->rules.
        return IsFile(row) ? report_->files[row].rule : IsKept(row) ? KeptAt(row).rule : RegistryAt(row).rule;
    }
    const std::string& RuleOf(std::size_t row) const { return report_->rules[RuleIndexOf(row)].name; }
    const std::string& PathOf(std::size_t row) const {
        return IsFile(row) ? report_->files[row].path : IsKept(row) ? KeptAt(row).path : RegistryAt(row).text;
    }
    std::uint64_t SizeOf(std::size_t row) const { return IsFile(row) ? report_->files[row].size : 0; }

    HWND window_;
    HWND list_ = nullptr;
    std::shared_ptr<const CleanupReport> report_;
    std::vector<std::size_t> order_; // list row -> file, registry item or kept file
    int sortColumn_ = -1;
    bool ascending_ = true;
    std::wstring shownText_;
};

} // namespace

HWND ShowDetailsWindow(HWND owner, std::shared_ptr<const CleanupReport> report) {
    // One details window per owner: an open window gets the new report and is brought to the
    // front.
    HWND window = FindOwnedWindow(owner, kDetailsWindowClass);
    if (window != nullptr) {
        // The open window's object is read back from GWLP_USERDATA.
        reinterpret_cast<DetailsWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))->Show(std::move(report));
    } else {
        const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
        RegisterWindowClass(instance, kDetailsWindowClass, DetailsWindow::Procedure, COLOR_BTNFACE);
        RECT ownerRect{};
        GetWindowRect(owner, &ownerRect);
        const int dpi = WindowDpi(owner);
        // Placed 30 pixels right of and below the owner, at 720 by 420 scaled to the owner's DPI;
        // the last argument reaches Procedure as the creation parameter.
        window = CreateWindowExW(0, kDetailsWindowClass, L"", WS_OVERLAPPEDWINDOW, ownerRect.left + 30,
                                 ownerRect.top + 30, ScaleToDpi(720, dpi), ScaleToDpi(420, dpi), owner,
                                 nullptr, instance, &report);
    }
    // If creation failed, nothing is shown and nullptr is returned.
    if (window != nullptr) {
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
    }
    return window;
}

} // namespace zc
