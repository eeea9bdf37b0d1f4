#pragma once
// The page "应用程序" without its window: the rules of the packages and the
// Winapp2 entries in groups, what the search box and "仅显示本机适用的规则"
// let through, and the lines and check marks the list shows. The list shows
// only the rows of open groups, so that a library of thousands of entries
// reads as a short list of categories.
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// The group of the rules of our own packages; it is always first.
inline constexpr const char* kPackageGroup = "规则包";

struct PageRule {
    bool fromPackage = false;
    // The position among the packages' rules, or the entry's index in the Winapp2 catalog.
    int index = 0;
    std::string caption; // the line as the list shows it
    std::string group;
    // What a search looks in (name, program, category, paths), case folded.
    std::u16string searchText;
    bool applies = true;
    bool on = false;
    // A rule the cleaner brings itself; index is its place among the built-in rules.
    bool builtin = false;
};

// A line of the list: a group's header (rule -1) or one of its rules.
struct PageRow {
    int group = 0;
    int rule = -1;
    bool IsHeader() const { return rule < 0; }
};

class RulePageModel {
  public:
    // Replaces the rules. The groups come in the order of their first rules,
    // the packages' group first; a group keeps its open state by name. Our
    // own groups (the packages', the built-in rules' browsers) are open from
    // the start, the Winapp2 categories closed.
    void Load(std::vector<PageRule> rules);
    // The text of the search box (any case) and the check box.
    void SetFilter(std::u16string_view text, bool applyingOnly);
    void ToggleOpen(int group);
    void SetOn(int rule, bool on);

    bool Empty() const { return rules_.empty(); }
    const std::vector<PageRow>& Rows() const { return rows_; }
    const PageRule& Rule(int rule) const { return rules_[static_cast<std::size_t>(rule)]; }
    const std::vector<PageRule>& Rules() const { return rules_; }
    const std::string& GroupName(int group) const { return groups_[static_cast<std::size_t>(group)].name; }

    // "[-] 规则包（已开启 1/2）" for a header (counting the rules the filter
    // shows), the rule's caption otherwise.
    std::string RowText(int row) const;
    // A header is checked when every rule it shows that applies is on.
    bool RowChecked(int row) const;
    // The group's rules the filter shows, in order.
    std::vector<int> ShownRules(int group) const;
    // What switching the header to `on` changes: the shown rules that apply
    // and are not switched that way already.
    std::vector<int> GroupSwitch(int group, bool on) const;
    // The row that shows the rule; -1 when none does.
    int RowOfRule(int rule) const;

  private:
    struct Group {
        std::string name;
        std::vector<int> rules;
        bool open = false;
    };
    bool Passes(const PageRule& rule) const;
    void Rebuild();

    std::vector<PageRule> rules_;
    std::vector<Group> groups_;
    std::vector<PageRow> rows_;
    std::u16string search_; // folded
    bool applyingOnly_ = true;
};

// The text a search looks in: the parts joined and case folded.
std::u16string SearchTextOf(const std::vector<std::u16string>& parts);

} // namespace zc
