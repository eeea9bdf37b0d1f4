/*
 * Holds the page's rules, their groups, the current filter and a flat list of rows, rebuilt
 * whenever the rules, the filter or a group's open state changes. Rows store group and rule
 * indices, so Load makes earlier row numbers meaningless. SetOn changes only a rule's mark and
 * skips the rebuild, because Passes never looks at marks.
 */
#include "cleaner/library/rule_page_model.h"

#include "common/winapp2/text16.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zc {

void RulePageModel::Load(std::vector<PageRule> rules) {
    // Open states are saved by group name so that reloading the rules does not close the groups
    // the user opened.
    std::map<std::string, bool> wasOpen;
    for (const Group& group : groups_) {
        wasOpen[group.name] = group.open;
    }
    rules_ = std::move(rules);
    groups_.clear();
    std::map<std::string, int> groupOf;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const PageRule& rule = rules_[i];
        // emplace reports added only for the first rule of a group, so groups keep the order in
        // which they first appear. For example, rules in groups A, B, A give A holding rules {0,2}
        // and B holding {1}.
        auto [place, added] = groupOf.emplace(rule.group, static_cast<int>(groups_.size()));
        if (added) {
            const auto open = wasOpen.find(rule.group);
            groups_.push_back(
                {rule.group, {}, open != wasOpen.end() ? open->second : rule.fromPackage || rule.builtin});
        }
        groups_[static_cast<std::size_t>(place->second)].rules.push_back(static_cast<int>(i));
    }
    // Our own rules first, whatever the order they were given in.
    std::stable_partition(groups_.begin(), groups_.end(),
                          [](const Group& group) { return group.name == kPackageGroup; });
    // The rebuild comes after the partition because rows store group positions, which the
    // partition can change.
    Rebuild();
}

void RulePageModel::SetFilter(std::u16string_view text, bool applyingOnly) {
    // The search text is stored case-folded, as SearchTextOf folds each rule's text, so matching
    // is a case-insensitive substring test.
    search_ = winapp2::FoldCase(text);
    applyingOnly_ = applyingOnly;
    Rebuild();
}

void RulePageModel::ToggleOpen(int group) {
    groups_[static_cast<std::size_t>(group)].open = !groups_[static_cast<std::size_t>(group)].open;
    Rebuild();
}

void RulePageModel::SetOn(int rule, bool on) {
    // The rows are not rebuilt because a rule's mark does not change which rows are shown.
    rules_[static_cast<std::size_t>(rule)].on = on;
}

bool RulePageModel::Passes(const PageRule& rule) const {
    // Our own rules show whether or not the machine has their program.
    if (applyingOnly_ && !rule.fromPackage && !rule.applies) {
        return false;
    }
    // An empty search lets every rule through that the applying-only check leaves.
    return search_.empty() || rule.searchText.find(search_) != std::u16string::npos;
}

// A search shows its matches in every group, open or not.
void RulePageModel::Rebuild() {
    // A group gets a header only when some of its rules pass the filter. Its rule rows follow only
    // when the group is open or a search is active.
    rows_.clear();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const std::vector<int> shown = ShownRules(static_cast<int>(g));
        if (shown.empty()) {
            continue;
        }
        rows_.push_back({static_cast<int>(g), -1});
        if (groups_[g].open || !search_.empty()) {
            for (int rule : shown) {
                rows_.push_back({static_cast<int>(g), rule});
            }
        }
    }
}

std::vector<int> RulePageModel::ShownRules(int group) const {
    std::vector<int> shown;
    for (int rule : groups_[static_cast<std::size_t>(group)].rules) {
        if (Passes(Rule(rule))) {
            shown.push_back(rule);
        }
    }
    return shown;
}

std::string RulePageModel::RowText(int row) const {
    const PageRow& line = rows_[static_cast<std::size_t>(row)];
    if (!line.IsHeader()) {
        return Rule(line.rule).caption;
    }
    const std::vector<int> shown = ShownRules(line.group);
    const auto on = std::count_if(shown.begin(), shown.end(), [this](int rule) { return Rule(rule).on; });
    // Whether the group is expanded is read from the rows themselves: the header is followed by a
    // row of its own group. A closed group with five shown rules, none on, reads "[+] name（已开启
    // 0/5）".
    const bool expanded = static_cast<std::size_t>(row) + 1 < rows_.size() && !rows_[row + 1].IsHeader() &&
                          rows_[row + 1].group == line.group;
    return std::string(expanded ? "[-] " : "[+] ") + GroupName(line.group) + "（已开启 " +
           std::to_string(on) + "/" + std::to_string(shown.size()) + "）";
}

bool RulePageModel::RowChecked(int row) const {
    const PageRow& line = rows_[static_cast<std::size_t>(row)];
    if (!line.IsHeader()) {
        return Rule(line.rule).on;
    }
    // The header is checked when no applying shown rule is off and at least one applying shown
    // rule is on. A group with no applying shown rule is therefore unchecked.
    return GroupSwitch(line.group, true).empty() && !GroupSwitch(line.group, false).empty();
}

std::vector<int> RulePageModel::GroupSwitch(int group, bool on) const {
    std::vector<int> changed;
    for (int rule : ShownRules(group)) {
        // Rules that do not apply are left out, so switching a header never changes them.
        if (Rule(rule).applies && Rule(rule).on != on) {
            changed.push_back(rule);
        }
    }
    return changed;
}

int RulePageModel::RowOfRule(int rule) const {
    // Returns -1 when the rule's group is closed or the filter hides the rule.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].rule == rule) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

std::u16string SearchTextOf(const std::vector<std::u16string>& parts) {
    std::u16string text;
    for (const std::u16string& part : parts) {
        text += winapp2::FoldCase(part);
        // The newline after each part keeps a search from matching text that spans the end of one
        // part and the start of the next.
        text += u'\n';
    }
    return text;
}

} // namespace zc
