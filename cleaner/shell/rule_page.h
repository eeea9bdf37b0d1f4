#pragma once
// The page "应用程序": the search box, "仅显示本机适用的规则", the grouped
// rule list and the box that shows what the selected rule cleans; while the
// library is empty, a line on where rules come from with its buttons.
#include "cleaner/library/rule_library.h"
#include "cleaner/library/rule_page_model.h"
#include "cleaner/library/rule_page_rules.h"
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/shell/rule_list_view.h"
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"
#include "platform/winapp2_machine.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zc {

class RulePage {
  public:
    RulePage(HWND window, const CleanerCore& core, UserInterface& ui)
        : window_(window), core_(core), ui_(ui) {}

    // Creates the page's controls, hidden, in their Tab order.
    void Create();
    void FitLayout();
    // After the list changed its width.
    void FitColumnWidth();
    void SetShown(bool shown);
    // Lists the rules as they are on disk now, with the entries of the catalog.
    void Fill(std::shared_ptr<const Winapp2Catalog> catalog);
    // Handles the page's notifications; LVN_ODFINDITEM wants -1 in result.
    bool OnNotify(const NMHDR* header, LRESULT& result);
    // The search box and the check box.
    bool OnCommand(int id, int code);
    void FocusSearch();
    // Esc: an empty search box when the cursor is in it.
    void ClearSearchIfFocused();
    // The rule "删除规则" proposes: the selected line's rule, the library for
    // an entry, nothing for a header.
    std::string SelectedRuleName() const;

  private:
    void ApplyFilter();
    void ShowParts();
    void ShowContents(int row);
    void Switch(int row);
    void Activate(int row);
    bool WarningsAccepted(const std::vector<int>& rules);
    void Store(const std::vector<int>& rules, bool on);
    const std::string& PackageName(const PageRule& rule) const;

    HWND window_;
    const CleanerCore& core_;
    UserInterface& ui_;
    bool shown_ = false;
    HWND search_ = nullptr;
    HWND applyingOnly_ = nullptr;
    HWND contents_ = nullptr;
    std::vector<HWND> always_; // shown with the page
    std::vector<HWND> hint_;   // shown while the library is empty
    RuleListView list_;
    RulePageModel model_;
    RuleLibrary library_; // as the last fill read it
    PackageRuleLines packages_;
    std::shared_ptr<const Winapp2Catalog> catalog_ = std::make_shared<const Winapp2Catalog>();
    std::vector<PageRule> winapp2Rules_; // of catalog_, all switched off
    Winapp2Machine machine_;
};

} // namespace zc
