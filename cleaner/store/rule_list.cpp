/*
 * Reads the rules registered in Config.zcd into RuleListEntry records, shows them as captions in a
 * CheckList, and moves the check marks to and from Sum.zcd [ProgramStatus]. RefreshRuleList
 * records each list position's rule name in temp.zcd [RUNI] and sets the marks only after all
 * captions are appended. StoreRuleSwitches pairs list positions with vector indices, so it needs
 * the same rules vector the list was refreshed with.
 */
#include "cleaner/store/rule_list.h"

#include "cleaner/store/registration_list.h"
#include "cleaner/store/store_paths.h"
#include "platform/profile.h"

#include <utility>
#include <vector>

namespace zc {
namespace {

constexpr const char* kPositionSection = "RUNI";
constexpr const char* kSwitchSection = "ProgramStatus";

} // namespace

std::vector<RuleListEntry> ReadRuleList(const CleanerCore& core) {
    std::vector<RuleListEntry> rules;
    for (const std::string& name : ListedRuleNames(core.ReadSealedText(core.PathOf(paths::kConfigList)))) {
        const std::string type = core.RuleType(name);
        rules.push_back({name, type, core.RuleAuthor(type, name), core.RuleVersion("Program", name),
                         core.RuleProgramName("Program", name), core.RuleProcessName("Program", name),
                         IsRuleSwitchedOn(core, name), core.HasLoadPassword(name)});
    }
    return rules;
}

bool IsRuleSwitchedOn(const CleanerCore& core, const std::string& name) {
    return ReadIniValue(core.PathOf(paths::kSum), kSwitchSection, name) == "True";
}

std::string RuleCaption(const std::string& author, const std::string& version, const std::string& name,
                        const std::string& programName) {
    return "[" + author + "][" + version + "]" + name + " 适用于：" + programName;
}

void RefreshRuleList(const CleanerCore& core, UserInterface& ui, CheckList& list,
                     const std::vector<RuleListEntry>& rules) {
    ui.SetStatus("[系统状态]正在初始化应用程序规则列表...");
    list.Clear();
    ui.SetStatus("[系统状态]正在渲染选择夹...");
    std::vector<std::pair<std::string, std::string>> positions;
    for (const RuleListEntry& rule : rules) {
        list.Append(RuleCaption(rule.author, rule.version, rule.name, rule.programName));
        // positions.size() before the push is the index of the line just appended, so the keys run
        // "0", "1", ...; the third rule is stored under "2".
        positions.emplace_back(std::to_string(positions.size()), rule.name);
    }
    WriteIniValues(core.PathOf(paths::kListPositions), kPositionSection, positions);
    ui.SetStatus("[系统状态]正在读取基础配置...");
    // Marks are set only once every line exists. SetChecked raises no change notification, so this
    // pass does not fire the list's handlers.
    for (std::size_t p = 0; p < rules.size(); ++p) {
        list.SetChecked(static_cast<int>(p), rules[p].switchedOn);
    }
    ui.SetStatus("[系统状态]初始化完毕...");
}

void RefreshRuleList(const CleanerCore& core, UserInterface& ui, CheckList& list) {
    RefreshRuleList(core, ui, list, ReadRuleList(core));
}

void StoreRuleSwitches(const CleanerCore& core, const std::vector<RuleListEntry>& rules,
                       const CheckList& list) {
    std::vector<std::pair<std::string, std::string>> switches;
    // Stops at the shorter of the two, so a list holding fewer lines than rules stores only the
    // first rules' switches. An empty name also ends the loop, dropping every rule after it.
    for (std::size_t p = 0; p < rules.size() && p < static_cast<std::size_t>(list.Count()); ++p) {
        if (rules[p].name.empty()) {
            break;
        }
        switches.emplace_back(rules[p].name, list.IsChecked(static_cast<int>(p)) ? "True" : "False");
    }
    WriteIniValues(core.PathOf(paths::kSum), kSwitchSection, switches);
}

} // namespace zc
