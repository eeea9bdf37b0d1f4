// list, enable, disable and delete: the rule list, its switches and the
// deletion, as the page "应用程序" and the deletion window do them.
#include "cleaner/store/rule_deletion.h"
#include "cleaner/store/rule_list.h"
#include "cleaner/store/store_paths.h"
#include "console/command_handlers.h"
#include "console/console_interface.h"
#include "console/json_text.h"
#include "platform/file_system.h"

#include <algorithm>
#include <set>

namespace zc {
namespace {

std::string RuleListJson(const CleanerCore& core, const std::vector<RuleListEntry>& rules) {
    std::vector<std::string> entries;
    for (const RuleListEntry& rule : rules) {
        entries.push_back(JsonObject({{"name", JsonString(rule.name)},
                                      {"enabled", JsonBool(IsRuleSwitchedOn(core, rule.name))},
                                      {"type", JsonString(rule.type)},
                                      {"author", JsonString(rule.author)},
                                      {"version", JsonString(rule.version)},
                                      {"programName", JsonString(rule.programName)}}));
    }
    return JsonDocument({{"rules", JsonArray(entries)}});
}

// Rebuilds the list, sets the marks of the named rules as a user would and
// stores the switches of every listed rule, as a changed check mark does.
ExitCode SwitchRules(const CommandContext& context, bool on) {
    const CleanerCore& core = context.core;
    ConsoleInterface ui(context.out);
    MarksOnlyCheckList list;
    RefreshRuleList(core, ui, list);
    const std::vector<std::string>& names = context.line.operands;
    std::set<std::string> found;
    for (int p = 0; p < list.Count(); ++p) {
        const std::string name = NameAtPosition(core, p);
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            list.SetChecked(p, on);
            found.insert(name);
        }
    }
    if (!found.empty()) {
        StoreRuleSwitches(core, list);
    }
    // The list positions live only while a rule list is shown, as in the window.
    DeleteOneFile(core.PathOf(paths::kListPositions));

    for (const std::string& name : names) {
        if (found.count(name) != 0) {
            context.out.Line((on ? "已开启规则：" : "已关闭规则：") + name);
        } else {
            context.out.Line("该规则不存在：" + name);
        }
    }
    return found.size() == std::set<std::string>(names.begin(), names.end()).size()
               ? ExitCode::kDone
               : ExitCode::kDoneWithProblems;
}

} // namespace

ExitCode ListRules(const CommandContext& context) {
    const std::vector<RuleListEntry> rules = ReadRuleList(context.core);
    if (context.HasOption("--json")) {
        context.out.Line(RuleListJson(context.core, rules));
        return ExitCode::kDone;
    }
    int switchedOn = 0;
    for (const RuleListEntry& rule : rules) {
        const bool on = IsRuleSwitchedOn(context.core, rule.name);
        switchedOn += on ? 1 : 0;
        context.out.Line(std::string(on ? "开  " : "关  ") + rule.type + "  " +
                         RuleCaption(rule.author, rule.version, rule.name, rule.programName));
    }
    context.out.Line("共" + std::to_string(rules.size()) + "条规则，其中" + std::to_string(switchedOn) +
                     "条已开启。");
    return ExitCode::kDone;
}

ExitCode EnableRules(const CommandContext& context) {
    return SwitchRules(context, true);
}

ExitCode DisableRules(const CommandContext& context) {
    return SwitchRules(context, false);
}

ExitCode DeleteRules(const CommandContext& context) {
    ConsoleInterface ui(context.out);
    bool allDeleted = true;
    for (const std::string& name : context.line.operands) {
        allDeleted = DeleteRule(context.core, ui, name) && allDeleted;
    }
    return allDeleted ? ExitCode::kDone : ExitCode::kDoneWithProblems;
}

} // namespace zc
