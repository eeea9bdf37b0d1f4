// The page "应用程序" through the real window, over a Winapp2 library of
// 4,000 entries and, as the baseline of the same run, of 40 entries; every
// entry is listed ("仅显示本机适用的规则" off):
// - a click on the page's tab until the list has painted (budget 100 ms);
// - a keystroke in the search box until the list has painted (budget 50 ms);
// - Space on an entry, which writes its switch once, until painted (budget 20 ms).
// Usage: rule_page_bench [entries]
#include "bench/bench_tree.h"
#include "cleaner/library/winapp2_files.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/main_window.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/window_text.h"
#include "platform/working_folder.h"
#include "tests/support/window_driver.h"
#include "tests/winapp2/synthetic_library.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 9;

// The median time of the step, which ends when the window has painted; what
// prepare does before each step (and its painting) is not counted.
double MedianMs(
    HWND window, const std::function<void(int round)>& step, const std::function<void()>& prepare = [] {}) {
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        prepare();
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const auto start = std::chrono::steady_clock::now();
        step(round);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[kRounds / 2];
}

struct Times {
    double show;
    double keystroke;
    double click;
};

class PageBench {
  public:
    PageBench(const std::string& folder, int entries) : core_(folder) {
        zc::RemoveWorkingFolder(folder);
        zc::CreateOneDirectory(folder);
        core_.CreateLayout();
        zc::InstallWinapp2(core_, zc::winapp2::SyntheticWinapp2(entries), {});
        window_ = zc::MainWindow::Create(GetModuleHandleW(nullptr), core_, "http://127.0.0.1:9");
        ShowWindow(window_, SW_SHOW);
        zc::testing::WaitUntil(
            [this] { return zc::GetWindowTextGbk(Control(zc::ids::kStatusBar)) == "[系统状态]待命Ing..."; },
            60000);
        ClickTab(1);
        SendMessageW(Control(zc::ids::kApplyingOnly), BM_CLICK, 0, 0);
        zc::testing::WaitUntil([this] { return SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0) > 0; }, 60000);
        WaitForDetection();
    }
    ~PageBench() { DestroyWindow(window_); }

    Times Measure() {
        Times times{};
        times.show = MedianMs(
            window_, [this](int) { ClickTab(1); }, [this] { ClickTab(0); });
        HWND search = Control(zc::ids::kRuleSearch);
        // Typing "c" and taking it back in turn: most entries match the letter.
        times.keystroke = MedianMs(window_, [search](int round) {
            SendMessageW(search, WM_CHAR, round % 2 == 0 ? L'c' : VK_BACK, 0);
        });
        SetWindowTextW(search, L"");
        Select(1);
        int changed = 0;
        int before = Switches();
        times.click = MedianMs(
            window_,
            [this](int) {
                SendMessageW(List(), WM_KEYDOWN, VK_SPACE, 0);
                SendMessageW(List(), WM_KEYUP, VK_SPACE, 0);
            },
            [this, &before, &changed] {
                changed += before != Switches() ? 1 : 0;
                before = Switches();
            });
        changed += before != Switches() ? 1 : 0;
        if (changed != kRounds) {
            std::printf("Space switched the entry in %d of %d rounds\n", changed, kRounds);
            std::exit(1);
        }
        return times;
    }

  private:
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    HWND List() const { return Control(zc::ids::kRuleList); }
    void ClickTab(int page) {
        HWND tabs = Control(zc::ids::kTabs);
        SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
        for (UINT code : {static_cast<UINT>(TCN_SELCHANGE), static_cast<UINT>(NM_CLICK)}) {
            NMHDR header{tabs, static_cast<UINT_PTR>(zc::ids::kTabs), code};
            SendMessageW(window_, WM_NOTIFY, zc::ids::kTabs, reinterpret_cast<LPARAM>(&header));
        }
    }
    void Select(int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    std::string RowText(int row) const {
        wchar_t text[512] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 512;
        SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return zc::ToGbk(text);
    }
    // The first group opened and its first entry selected; the entry's
    // contents tell when the detection at start-up has ended.
    void WaitForDetection() {
        Select(0);
        SendMessageW(List(), WM_KEYDOWN, VK_RETURN, 0);
        if (RowText(1).rfind("[Winapp2]", 0) != 0) {
            std::printf("the first group did not open: row 0 is %s, %d rows\n", RowText(0).c_str(),
                        static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)));
            std::exit(1);
        }
        zc::testing::WaitUntil(
            [this] {
                Select(0);
                Select(1);
                return zc::GetWindowTextGbk(Control(zc::ids::kRuleContents)).find("正在检测") ==
                       std::string::npos;
            },
            60000);
    }
    int Switches() const { return static_cast<int>(zc::ReadWinapp2Switches(core_).size()); }

    const zc::CleanerCore core_;
    HWND window_ = nullptr;
};

Times MeasureWith(int entries, const std::string& label) {
    const std::string folder = bench::TempTreePath("rule-page-" + label);
    Times times{};
    {
        PageBench bench(folder, entries);
        times = bench.Measure();
    }
    zc::RemoveWorkingFolder(folder);
    return times;
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 4000;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    MeasureWith(entries / 100,
                "warm-up"); // the first window of the process pays for loading fonts and controls
    const Times baseline = MeasureWith(entries / 100, "baseline");
    const Times large = MeasureWith(entries, "large");
    std::printf("%d entries against %d, median of %d:\n", entries, entries / 100, kRounds);
    std::printf("showing the page: %.1f ms (budget 100) against %.1f ms, ratio %.1f\n", large.show,
                baseline.show, large.show / baseline.show);
    std::printf("a keystroke in the search box: %.1f ms (budget 50) against %.1f ms, ratio %.1f\n",
                large.keystroke, baseline.keystroke, large.keystroke / baseline.keystroke);
    std::printf("switching an entry: %.1f ms (budget 20) against %.1f ms, ratio %.1f\n", large.click,
                baseline.click, large.click / baseline.click);
    return 0;
}
