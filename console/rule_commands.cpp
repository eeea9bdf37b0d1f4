// list, enable, disable and delete: the rule list, its switches and the
// deletion, as the page "应用程序" and the deletion window do them.
#include "cleaner/library/library_deletion.h"
#include "cleaner/library/rule_library.h"
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_rule_list.h"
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

std::string RuleListJson(const RuleLibrary& library) {
    std::vector<std::string> rules;
    for (const LibraryRule& rule : library.rules) {
        const bool entry = rule.source == RuleSource::Winapp2;
        // An entry's name is written as the file has it, also outside GBK.
        std::vector<std::pair<std::string, std::string>> members{
            {"name", entry ? JsonString(library.EntryOf(rule).name) : JsonString(rule.name)},
            {"enabled", JsonBool(rule.enabled)},
            {"type", JsonString(rule.type)},
            {"detected", JsonBool(rule.appliesHere)}};
        if (rule.source == RuleSource::Builtin) {
            members.insert(members.end(), {{"category", JsonString(kBuiltinType)},
                                           {"browser", JsonString(library.BuiltinOf(rule).browser)}});
        } else if (rule.source == RuleSource::Package) {
            const RuleListEntry& registered = library.PackageOf(rule);
            members.insert(members.end(), {{"category", JsonString("规则包")},
                                           {"author", JsonString(registered.author)},
                                           {"version", JsonString(registered.version)},
                                           {"programName", JsonString(registered.programName)}});
        } else {
            const winapp2::Entry& entry = library.EntryOf(rule);
            members.insert(
                members.end(),
                {{"category", JsonString(Winapp2CategoryText(entry.category))},
                 {"warning", JsonString(entry.warning)},
                 {"reachesPersonal", JsonBool(!library.winapp2->PersonalReachesOf(rule.index).empty())}});
        }
        rules.push_back(JsonObject(members));
    }
    return JsonDocument({{"rules", JsonArray(rules)}});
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
        context.out.Line(std::string("了解警告后请加 ") + kAcceptWarningOption +
                         " 再开启，本次未作任何更改。");
    }
    return accepted;
}

// Rebuilds the list, sets the marks of the named rules as a user would and
// stores the switches of every listed rule, as a changed check mark does.
ExitCode SwitchRules(const CommandContext& context, bool on) {
    const CleanerCore& core = context.core;
    ConsoleInterface ui(context.out);
    const RuleLibrary library = ReadRuleLibrary(core, LoadWinapp2Catalog(core, false));
    MarksOnlyCheckList list;
    RefreshRuleList(core, ui, list, library.packages);
    // The list positions live only while a rule list is shown, as in the window.
    DeleteOneFile(core.PathOf(paths::kListPositions));
    const std::vector<std::string>& names = context.line.operands;
    std::set<std::string> found;
    std::vector<int> positions;
    for (std::size_t p = 0; p < library.packages.size(); ++p) {
        const std::string& name = library.packages[p].name;
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            positions.push_back(static_cast<int>(p));
            found.insert(name);
        }
    }
    const Winapp2Catalog& catalog = *library.winapp2;
    std::vector<int> entries;
    std::vector<std::u16string> entryNames;
    for (const std::string& name : names) {
        const int entry = found.count(name) == 0 ? catalog.Find(ToUtf16(name)) : -1;
        if (entry >= 0) {
            entries.push_back(entry);
            entryNames.push_back(catalog.library.entries[static_cast<std::size_t>(entry)].name);
            found.insert(name);
        }
    }
    std::vector<std::string> builtinNames;
    for (const std::string& name : names) {
        if (found.count(name) == 0 && library.Find(RuleSource::Builtin, name) != nullptr) {
            builtinNames.push_back(name);
            found.insert(name);
        }
    }
    if (on && !WarningsAccepted(context, catalog, entries)) {
        return ExitCode::kDoneWithProblems;
    }
    if (!positions.empty()) {
        for (int p : positions) {
            list.SetChecked(p, on);
        }
        StoreRuleSwitches(core, library.packages, list);
    }
    if (!entryNames.empty() && !SwitchWinapp2Entries(core, entryNames, on)) {
        context.out.Line("无法写入 Winapp2 规则库的开关，未作更改。");
        return ExitCode::kDoneWithProblems;
    }
    if (!builtinNames.empty() && !SwitchBuiltinRules(core, builtinNames, on)) {
        context.out.Line("无法写入内置规则的开关，未作更改。");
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
    const RuleLibrary library = ReadRuleLibrary(context.core, LoadWinapp2Catalog(context.core, true));
    if (context.HasOption("--json")) {
        context.out.Line(RuleListJson(library));
        return ExitCode::kDone;
    }
    int switchedOn = 0;
    for (const LibraryRule& rule : library.rules) {
        switchedOn += rule.enabled ? 1 : 0;
        const std::string caption = [&] {
            if (rule.source == RuleSource::Winapp2) {
                return Winapp2Caption(*library.winapp2, rule.index);
            }
            if (rule.source == RuleSource::Builtin) {
                return rule.name;
            }
            const RuleListEntry& registered = library.PackageOf(rule);
            return RuleCaption(registered.author, registered.version, registered.name,
                               registered.programName);
        }();
        context.out.Line(std::string(rule.enabled ? "开  " : "关  ") + rule.type + "  " + caption);
    }
    context.out.Line("共" + std::to_string(library.rules.size()) + "条规则，其中" +
                     std::to_string(switchedOn) + "条已开启。");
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
