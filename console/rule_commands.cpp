// list, enable, disable and delete: the rule list, its switches and the
// deletion, as the page "应用程序" and the deletion window do them.
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_rule_list.h"
#include "cleaner/library/library_deletion.h"
#include "cleaner/store/rule_list.h"
#include "cleaner/store/store_paths.h"
#include "console/command_handlers.h"
#include "console/console_interface.h"
#include "console/json_text.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <algorithm>
#include <set>

namespace zc {
namespace {

std::string RuleListJson(const CleanerCore& core, const std::vector<RuleListEntry>& rules,
                         const Winapp2Catalog& catalog) {
    std::vector<std::string> entries;
    for (const RuleListEntry& rule : rules) {
        entries.push_back(JsonObject({{"name", JsonString(rule.name)},
                                      {"enabled", JsonBool(IsRuleSwitchedOn(core, rule.name))},
                                      {"type", JsonString(rule.type)},
                                      {"detected", JsonBool(true)},
                                      {"category", JsonString("规则包")},
                                      {"author", JsonString(rule.author)},
                                      {"version", JsonString(rule.version)},
                                      {"programName", JsonString(rule.programName)}}));
    }
    const std::set<std::u16string> switchedOn = ReadWinapp2Switches(core);
    for (std::size_t i = 0; i < catalog.library.entries.size(); ++i) {
        const winapp2::Entry& entry = catalog.library.entries[i];
        entries.push_back(JsonObject({{"name", JsonString(entry.name)},
                                      {"enabled", JsonBool(switchedOn.count(entry.name) != 0)},
                                      {"type", JsonString(kWinapp2Type)},
                                      {"detected", JsonBool(catalog.detected[i])},
                                      {"category", JsonString(Winapp2CategoryText(entry.category))},
                                      {"warning", JsonString(entry.warning)}}));
    }
    return JsonDocument({{"rules", JsonArray(entries)}});
}

// The named Winapp2 entries with a warning that the user has not accepted:
// their warnings are printed and nothing is switched.
bool WarningsAccepted(const CommandContext& context, const Winapp2Catalog& catalog,
                      const std::vector<int>& entries) {
    bool accepted = true;
    for (int index : entries) {
        const winapp2::Entry& entry = catalog.library.entries[static_cast<std::size_t>(index)];
        if (!entry.warning.empty() && !context.HasOption(kAcceptWarningOption)) {
            context.out.Line("规则  " + ToGbk(entry.name) + " 带有警告：" + ToGbk(entry.warning));
            accepted = false;
        }
    }
    if (!accepted) {
        context.out.Line(std::string("了解警告后请加 ") + kAcceptWarningOption + " 再开启，本次未作任何更改。");
    }
    return accepted;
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
    std::vector<int> positions;
    for (int p = 0; p < list.Count(); ++p) {
        const std::string name = NameAtPosition(core, p);
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            positions.push_back(p);
            found.insert(name);
        }
    }
    // The list positions live only while a rule list is shown, as in the window.
    DeleteOneFile(core.PathOf(paths::kListPositions));
    const std::shared_ptr<const Winapp2Catalog> catalog = LoadWinapp2Catalog(core, false);
    std::vector<int> entries;
    std::vector<std::u16string> entryNames;
    for (const std::string& name : names) {
        const int entry = found.count(name) == 0 ? catalog->Find(ToUtf16(name)) : -1;
        if (entry >= 0) {
            entries.push_back(entry);
            entryNames.push_back(catalog->library.entries[static_cast<std::size_t>(entry)].name);
            found.insert(name);
        }
    }
    if (on && !WarningsAccepted(context, *catalog, entries)) {
        return ExitCode::kDoneWithProblems;
    }
    if (!positions.empty()) {
        RefreshRuleList(core, ui, list);
        for (int p : positions) {
            list.SetChecked(p, on);
        }
        StoreRuleSwitches(core, list);
        DeleteOneFile(core.PathOf(paths::kListPositions));
    }
    if (!entryNames.empty() && !SwitchWinapp2Entries(core, entryNames, on)) {
        context.out.Line("无法写入 Winapp2 规则库的开关，未作更改。");
        return ExitCode::kDoneWithProblems;
    }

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
    const std::shared_ptr<const Winapp2Catalog> catalog = LoadWinapp2Catalog(context.core, true);
    if (context.HasOption("--json")) {
        context.out.Line(RuleListJson(context.core, rules, *catalog));
        return ExitCode::kDone;
    }
    int switchedOn = 0;
    for (const RuleListEntry& rule : rules) {
        const bool on = IsRuleSwitchedOn(context.core, rule.name);
        switchedOn += on ? 1 : 0;
        context.out.Line(std::string(on ? "开  " : "关  ") + rule.type + "  " +
                         RuleCaption(rule.author, rule.version, rule.name, rule.programName));
    }
    const std::set<std::u16string> entriesOn = ReadWinapp2Switches(context.core);
    for (std::size_t i = 0; i < catalog->library.entries.size(); ++i) {
        const bool on = entriesOn.count(catalog->library.entries[i].name) != 0;
        switchedOn += on ? 1 : 0;
        context.out.Line(std::string(on ? "开  " : "关  ") + kWinapp2Type + "  " + Winapp2Caption(*catalog, i));
    }
    const std::size_t total = rules.size() + catalog->library.entries.size();
    context.out.Line("共" + std::to_string(total) + "条规则，其中" + std::to_string(switchedOn) + "条已开启。");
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
        allDeleted = DeleteRuleOrLibrary(context.core, ui, name) && allDeleted;
    }
    return allDeleted ? ExitCode::kDone : ExitCode::kDoneWithProblems;
}

} // namespace zc
