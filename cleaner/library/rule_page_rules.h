#pragma once
// The rules of the page "应用程序" as its model takes them: the packages'
// rules as the rule list refresh lists them, the built-in rules, then the
// Winapp2 entries.
#include "cleaner/library/builtin_rules.h"
#include "cleaner/library/rule_page_model.h"
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/store/rule_list.h"

#include <set>
#include <string>
#include <vector>

namespace zc {

// The group of a Winapp2 entry that names no category.
inline constexpr const char* kUncategorisedGroup = "未分类";

// The lines and marks that RefreshRuleList gives, kept for the model.
class PackageRuleLines : public CheckList {
  public:
    void Clear() override;
    void Append(const std::string& caption) override;
    int Count() const override { return static_cast<int>(captions_.size()); }
    bool IsChecked(int position) const override { return marks_[static_cast<std::size_t>(position)]; }
    void SetChecked(int position, bool checked) override {
        marks_[static_cast<std::size_t>(position)] = checked;
    }
    const std::string& Caption(int position) const { return captions_[static_cast<std::size_t>(position)]; }

  private:
    std::vector<std::string> captions_;
    std::vector<bool> marks_;
};

std::vector<PageRule> PackagePageRules(const PackageRuleLines& lines);

// One rule per built-in rule, under its browser's name.
std::vector<PageRule> BuiltinPageRules(const std::vector<BuiltinRule>& rules,
                                       const std::set<std::string>& switchedOn);

// One rule per entry, in the category it names; before the detection has
// ended every entry counts as applying.
std::vector<PageRule> Winapp2PageRules(const Winapp2Catalog& catalog,
                                       const std::set<std::u16string>& switchedOn);

} // namespace zc
