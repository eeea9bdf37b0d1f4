/*
 * Runs the rules page. Fill merges package rules, built-in rules and Winapp2 catalog entries into
 * one list of page rules and loads it into the model. ApplyFilter then narrows the model by the
 * search text and the check box before the list view shows it. List notifications come back
 * through RuleListView as switch, activate or select actions. A switch may ask about warnings,
 * writes the new state through Store and redraws only the affected group. Rule indices point into
 * library_, packages_ and catalog_ as the last Fill left them.
 */
#include "cleaner/shell/rule_page.h"

#include "cleaner/library/rule_contents.h"
#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_rule_list.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/store/rule_list.h"
#include "platform/gbk.h"
#include "platform/window_growth.h"
#include "platform/window_layout.h"
#include "platform/window_text.h"

#include <commctrl.h>

#include <algorithm>
#include <set>
#include <utility>

namespace zc {
namespace {

constexpr const char* kLibraryHint = "还没有规则：规则来自规则包（.zcp 文件）和 Winapp2 规则库。";

// The box's GBK text is turned into UTF-16 for the model's matching.
std::u16string SearchText(HWND box) {
    return ToUtf16(GetWindowTextGbk(box));
}

} // namespace

// Page coordinates at 96 DPI, as the other pages: the tab control sits at 0,0.
void RulePage::Create() {
    constexpr DWORD kContentsStyle =
        WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    HWND label = CreateChild(window_, L"STATIC", "搜索：", 0, 8, 31, 40, 18, -1);
    search_ = CreateChild(window_, L"EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, 48, 28, 220, 22,
                          ids::kRuleSearch, WS_EX_CLIENTEDGE);
    applyingOnly_ = CreateChild(window_, L"BUTTON", "仅显示本机适用的规则", WS_TABSTOP | BS_AUTOCHECKBOX, 280,
                                30, 200, 18, ids::kApplyingOnly);
    // The check box starts checked, so the first fill shows only the rules that apply to this
    // machine.
    SendMessageW(applyingOnly_, BM_SETCHECK, BST_CHECKED, 0);
    // Owner-data with single selection: RuleListView draws the lines from the model, and Selected
    // returns the only selected line.
    HWND list = CreateChild(window_, WC_LISTVIEWW, "",
                            LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_OWNERDATA |
                                LVS_SHOWSELALWAYS | WS_TABSTOP,
                            8, 56, 528, 150, ids::kRuleList, WS_EX_CLIENTEDGE);
    list_.Attach(list);
    contents_ = CreateChild(window_, L"EDIT", "", kContentsStyle, 8, 212, 528, 84, ids::kRuleContents,
                            WS_EX_CLIENTEDGE);
    // The hint controls lie over the contents box's area, and ShowParts shows one or the other.
    always_ = {label, search_, applyingOnly_, list};
    hint_ = {
        CreateChild(window_, L"STATIC", kLibraryHint, 0, 8, 216, 528, 18, ids::kLibraryHint),
        CreateChild(window_, L"BUTTON", "导入规则包...", WS_TABSTOP | BS_PUSHBUTTON, 8, 240, 120, 28,
                    ids::kImportPackages),
        CreateChild(window_, L"BUTTON", "下载 Winapp2 规则库", WS_TABSTOP | BS_PUSHBUTTON, 136, 240, 160, 28,
                    ids::kDownloadWinapp2),
        CreateChild(window_, L"BUTTON", "使用随附的 Winapp2 规则库", WS_TABSTOP | BS_PUSHBUTTON, 304, 240,
                    200, 28, ids::kBundledWinapp2),
    };
    // The list and the contents box share the extra height, the search row
    // keeps its own; the line on where rules come from stays below the list.
    AnchorChild(list, EdgeShares{0, 0, 100, 50});
    AnchorChild(contents_, EdgeShares{0, 50, 100, 100});
    for (HWND control : hint_) {
        AnchorChild(control, EdgeShares{0, 50, 0, 50});
    }
}

void RulePage::FitLayout() {
    // The check box is widened to fit its caption, and the list's column and marks follow the
    // list's width and DPI.
    WidenToText(applyingOnly_);
    list_.FitColumn();
}

void RulePage::FitColumnWidth() {
    list_.FitColumnWidth();
}

void RulePage::SetShown(bool shown) {
    // The state is kept for ShowParts, which Fill also calls, possibly while the page is hidden.
    shown_ = shown;
    for (HWND control : always_) {
        ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    }
    ShowParts();
}

// The line on where rules come from takes the place of the contents box
// while there is no rule but the built-in ones.
void RulePage::ShowParts() {
    const std::vector<PageRule>& rules = model_.Rules();
    const bool empty =
        std::all_of(rules.begin(), rules.end(), [](const PageRule& rule) { return rule.builtin; });
    ShowWindow(contents_, shown_ && !empty ? SW_SHOW : SW_HIDE);
    for (HWND control : hint_) {
        ShowWindow(control, shown_ && empty ? SW_SHOW : SW_HIDE);
    }
}

void RulePage::Fill(std::shared_ptr<const Winapp2Catalog> catalog) {
    // The entries' lines and search texts are made once per catalog; a fill reads only their switches.
    if (catalog != catalog_) {
        catalog_ = std::move(catalog);
        // An empty switch set makes every entry start off; each fill copies the entries and sets
        // their own switches.
        winapp2Rules_ = Winapp2PageRules(*catalog_, {});
    }
    library_ = ReadRuleLibrary(core_, catalog_);
    // packages_ is brought in line with the packages read now, before their page rules are made
    // from it.
    RefreshRuleList(core_, ui_, packages_, library_.packages);
    std::vector<PageRule> rules = PackagePageRules(packages_);
    // These are the names of the enabled built-in rules, so that their lines start with the right
    // mark.
    std::set<std::string> builtinOn;
    for (const LibraryRule& rule : library_.rules) {
        if (rule.source == RuleSource::Builtin && rule.enabled) {
            builtinOn.insert(rule.name);
        }
    }
    for (PageRule& rule : BuiltinPageRules(library_.builtin, builtinOn)) {
        rules.push_back(std::move(rule));
    }
    rules.reserve(rules.size() + winapp2Rules_.size());
    const std::size_t firstEntry = library_.packages.size();
    for (const PageRule& entry : winapp2Rules_) {
        rules.push_back(entry);
        // Each entry's switch is read from the library rule found at the packages' count plus the
        // entry's index.
        rules.back().on = library_.rules[firstEntry + static_cast<std::size_t>(entry.index)].enabled;
    }
    model_.Load(std::move(rules));
    // The new rules are filtered again, and the hint or the contents box follows whether any rule
    // other than a built-in one exists.
    ApplyFilter();
    ShowParts();
}

void RulePage::ApplyFilter() {
    model_.SetFilter(SearchText(search_), SendMessageW(applyingOnly_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    list_.Show(model_);
    // The list keeps its selection by row number, so the contents box shows whatever rule now sits
    // on that row, or clears at -1.
    ShowContents(list_.Selected());
}

bool RulePage::OnCommand(int id, int code) {
    // A keystroke in the search box and a click on the check box both refilter at once.
    if ((id == ids::kRuleSearch && code == EN_CHANGE) || (id == ids::kApplyingOnly && code == BN_CLICKED)) {
        ApplyFilter();
        return true;
    }
    return false;
}

void RulePage::FocusSearch() {
    SetFocus(search_);
    // Selecting all the text lets new typing replace the old search.
    SendMessageW(search_, EM_SETSEL, 0, -1);
}

void RulePage::ClearSearchIfFocused() {
    if (GetFocus() == search_) {
        // Emptying the single-line edit box sends EN_CHANGE, which refilters through OnCommand.
        SetWindowTextW(search_, L"");
    }
}

bool RulePage::OnNotify(const NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != list_.Handle()) {
        return false;
    }
    if (header->code == LVN_ODFINDITEMW) {
        result = -1; // typing in the list finds nothing: the search box finds
        return true;
    }
    // Requests for a line's text or mark end here; any other notification is turned into an event.
    if (list_.AnswerDisplayInfo(header, model_)) {
        return true;
    }
    const RuleListEvent event = list_.EventOf(header);
    // Events with no row, such as None or Enter with nothing selected, and rows past the model are
    // swallowed here, so Switch and Activate can index Rows() directly.
    if (event.row < 0 || event.row >= static_cast<int>(model_.Rows().size())) {
        return true;
    }
    switch (event.action) {
    case RuleListAction::Switch:
        Switch(event.row);
        break;
    case RuleListAction::Activate:
        Activate(event.row);
        break;
    case RuleListAction::Select:
        ShowContents(event.row);
        break;
    case RuleListAction::None:
        break;
    }
    return true;
}

std::string RulePage::SelectedRuleName() const {
    const int row = list_.Selected();
    // Nothing is proposed for no selection, a header or a built-in rule. A package rule names its
    // package, and an entry names the whole Winapp2 library.
    if (row < 0 || row >= static_cast<int>(model_.Rows().size()) || model_.Rows()[row].IsHeader()) {
        return "";
    }
    const PageRule& rule = model_.Rule(model_.Rows()[row].rule);
    if (rule.builtin) {
        return "";
    }
    return rule.fromPackage ? PackageName(rule) : kWinapp2LibraryName;
}

const std::string& RulePage::PackageName(const PageRule& rule) const {
    // rule.index is the package's position in library_.packages as the last fill read them.
    return library_.packages[static_cast<std::size_t>(rule.index)].name;
}

void RulePage::ShowContents(int row) {
    std::string text;
    // Row -1, a header or a row past the model leaves the text empty, which clears the box.
    if (row >= 0 && row < static_cast<int>(model_.Rows().size()) && !model_.Rows()[row].IsHeader()) {
        const PageRule& rule = model_.Rule(model_.Rows()[row].rule);
        if (rule.builtin) {
            text = BuiltinRuleContents(library_.builtin[static_cast<std::size_t>(rule.index)]);
        } else {
            text = rule.fromPackage
                       ? PackageRuleContents(core_, PackageName(rule))
                       : Winapp2EntryContents(*catalog_, static_cast<std::size_t>(rule.index), machine_);
        }
    }
    // Set again only when it differs: a keystroke in the search box keeps the selected rule.
    if (GetWindowTextGbk(contents_) != text) {
        SetWindowTextGbk(contents_, text);
    }
}

// A header opens or closes its group; a rule's line only selects it.
void RulePage::Activate(int row) {
    const PageRow line = model_.Rows()[row];
    if (line.IsHeader()) {
        model_.ToggleOpen(line.group);
        // Opening or closing a group shifts the rows below it, so the whole list is shown again.
        list_.Show(model_);
    }
}

// A header switches the rules it shows that apply here.
void RulePage::Switch(int row) {
    const PageRow line = model_.Rows()[row];
    // The new state is the opposite of the row's mark. For a header, GroupSwitch lists the rules
    // that actually change, and an empty list leaves nothing to do.
    const bool on = !model_.RowChecked(row);
    const std::vector<int> rules =
        line.IsHeader() ? model_.GroupSwitch(line.group, on) : std::vector<int>{line.rule};
    // Warnings are asked only when switching on; switching off never asks.
    if (rules.empty() || (on && !WarningsAccepted(rules))) {
        return;
    }
    Store(rules, on);
    // Only the group's lines change: its header's count and the marks.
    int header = row;
    // For a rule's row, this walks up to its group's header, whose count changes; for a header it
    // stops at once. Then last reaches the line before the next header or the end of the list: a
    // header at 10, rules at 11 to 14 and the next header at 15 give 10 to 14.
    while (!model_.Rows()[static_cast<std::size_t>(header)].IsHeader()) {
        --header;
    }
    int last = header;
    while (last + 1 < static_cast<int>(model_.Rows().size()) &&
           !model_.Rows()[static_cast<std::size_t>(last) + 1].IsHeader()) {
        ++last;
    }
    // A header redraws its whole group, while a rule redraws only the header and then its own
    // line.
    list_.Redraw(header, line.IsHeader() ? last : header);
    if (!line.IsHeader()) {
        list_.Redraw(row, row);
    }
}

// The warnings of all the entries are asked in one question.
bool RulePage::WarningsAccepted(const std::vector<int>& rules) {
    std::vector<const winapp2::Entry*> warning;
    for (int rule : rules) {
        const PageRule& shown = model_.Rule(rule);
        // Package and built-in rules carry no Winapp2 warning.
        if (shown.fromPackage || shown.builtin) {
            continue;
        }
        const winapp2::Entry& entry = catalog_->library.entries[static_cast<std::size_t>(shown.index)];
        if (!entry.warning.empty()) {
            warning.push_back(&entry);
        }
    }
    if (warning.empty()) {
        return true;
    }
    const std::string question =
        warning.size() == 1 ? WarningQuestion(*warning[0]) : WarningsQuestion(warning);
    // No is the default button, so pressing Enter declines and nothing is switched.
    return MessageBoxW(window_, ToWide(question).c_str(), ToWide("警告").c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// One write for the packages' switches, one for the built-in rules' and one for the entries'.
void RulePage::Store(const std::vector<int>& rules, bool on) {
    bool packagesChanged = false;
    std::vector<std::string> builtin;
    std::vector<std::u16string> names;
    for (int rule : rules) {
        const PageRule& shown = model_.Rule(rule);
        if (shown.fromPackage) {
            // Package switches are set in packages_ here and written once after the loop.
            packages_.SetChecked(shown.index, on);
            packagesChanged = true;
        } else if (shown.builtin) {
            builtin.push_back(shown.caption);
        } else {
            names.push_back(catalog_->library.entries[static_cast<std::size_t>(shown.index)].name);
        }
        // The model takes the new state first and gets the old one back below if its write fails.
        model_.SetOn(rule, on);
    }
    if (packagesChanged) {
        StoreRuleSwitches(core_, library_.packages, packages_);
    }
    const bool builtinFailed = !builtin.empty() && !SwitchBuiltinRules(core_, builtin, on);
    const bool entriesFailed = !names.empty() && !SwitchWinapp2Entries(core_, names, on);
    if (builtinFailed || entriesFailed) {
        for (int rule : rules) {
            const PageRule& shown = model_.Rule(rule);
            // Only the rules whose write failed are put back; package rules keep the new state.
            if (shown.builtin ? builtinFailed : !shown.fromPackage && entriesFailed) {
                model_.SetOn(rule, !on);
            }
        }
        ui_.ShowMessage("无法保存该规则的开关！", "ERROR");
    }
}

} // namespace zc
