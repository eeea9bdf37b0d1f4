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
                         core.RuleProgramName("Program", name)});
    }
    return rules;
}

bool IsRuleSwitchedOn(const CleanerCore& core, const std::string& name) {
    return ReadIniValue(core.PathOf(paths::kSum), kSwitchSection, name) == "True";
}

std::string NameAtPosition(const CleanerCore& core, int position) {
    return ReadIniValue(core.PathOf(paths::kListPositions), kPositionSection, std::to_string(position));
}

std::string RuleCaption(const std::string& author, const std::string& version, const std::string& name,
                        const std::string& programName) {
    return "[" + author + "][" + version + "]" + name + " 适用于：" + programName;
}

void RefreshRuleList(const CleanerCore& core, UserInterface& ui, CheckList& list) {
    ui.SetStatus("[系统状态]正在初始化应用程序规则列表...");
    list.Clear();
    ui.SetStatus("[系统状态]正在渲染选择夹...");
    std::vector<std::pair<std::string, std::string>> positions;
    for (const RuleListEntry& rule : ReadRuleList(core)) {
        list.Append(RuleCaption(rule.author, rule.version, rule.name, rule.programName));
        positions.emplace_back(std::to_string(positions.size()), rule.name);
    }
    WriteIniValues(core.PathOf(paths::kListPositions), kPositionSection, positions);
    ui.SetStatus("[系统状态]正在读取基础配置...");
    for (int p = 0; p < list.Count(); ++p) {
        list.SetChecked(p, IsRuleSwitchedOn(core, NameAtPosition(core, p)));
    }
    ui.SetStatus("[系统状态]初始化完毕...");
}

void StoreRuleSwitches(const CleanerCore& core, const CheckList& list) {
    std::vector<std::pair<std::string, std::string>> switches;
    for (int p = 0; p < list.Count(); ++p) {
        // Lines after the packages' rules (the Winapp2 entries) keep their switches elsewhere.
        const std::string name = NameAtPosition(core, p);
        if (name.empty()) {
            break;
        }
        switches.emplace_back(name, list.IsChecked(p) ? "True" : "False");
    }
    WriteIniValues(core.PathOf(paths::kSum), kSwitchSection, switches);
}

} // namespace zc
