#pragma once
// The rule list of the page "应用程序": one checkable line per registered
// rule, rebuilt from the configuration files, its check marks being the rules'
// switches.
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <string>
#include <vector>

namespace zc {

// A registered rule as the list shows it.
struct RuleListEntry {
    std::string name;
    std::string type;
    std::string author;
    // Version and program name always come from the "Program" folder; only
    // the author follows the registered type.
    std::string version;
    std::string programName;
    // The main process of a "Program" rule's program (ProcessName).
    std::string processName;
    // Sum.zcd [ProgramStatus] name is "True".
    bool switchedOn = false;
    // Its script is sealed with a load password of its own.
    bool locked = false;
};

// The registered rules in registration order; empty lines and "####" lines
// take no place.
std::vector<RuleListEntry> ReadRuleList(const CleanerCore& core);

// The switch the list shows for the rule: Sum.zcd [ProgramStatus] name is "True".
bool IsRuleSwitchedOn(const CleanerCore& core, const std::string& name);

// The check-list control as the list handlers see it.
class CheckList {
  public:
    virtual ~CheckList() = default;
    virtual void Clear() = 0;
    virtual void Append(const std::string& caption) = 0;
    virtual int Count() const = 0;
    virtual bool IsChecked(int position) const = 0;
    // Sets a mark from the program; raises no change notification.
    virtual void SetChecked(int position, bool checked) = 0;
};

// The check marks of a rule list that no window shows.
class MarksOnlyCheckList : public CheckList {
  public:
    void Clear() override { marks_.clear(); }
    void Append(const std::string&) override { marks_.push_back(false); }
    int Count() const override { return static_cast<int>(marks_.size()); }
    bool IsChecked(int position) const override { return marks_[static_cast<size_t>(position)]; }
    void SetChecked(int position, bool checked) override { marks_[static_cast<size_t>(position)] = checked; }

  private:
    std::vector<bool> marks_;
};

// "[" + author + "][" + version + "]" + name + " 适用于：" + program name.
std::string RuleCaption(const std::string& author, const std::string& version, const std::string& name,
                        const std::string& programName);

// Rebuilds the list from the rules as read, writes the list positions to
// temp.zcd [RUNI] and sets the check marks from their switches.
void RefreshRuleList(const CleanerCore& core, UserInterface& ui, CheckList& list,
                     const std::vector<RuleListEntry>& rules);
// The same with the rules read now.
void RefreshRuleList(const CleanerCore& core, UserInterface& ui, CheckList& list);

// Stores the check mark of every rule the list was refreshed with as its
// switch, with one write of Sum.zcd.
void StoreRuleSwitches(const CleanerCore& core, const std::vector<RuleListEntry>& rules,
                       const CheckList& list);

} // namespace zc
