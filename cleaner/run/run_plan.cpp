/*
 * Turns the rule library and the run's name lists into the ordered RunStep list that a run walks.
 * Each step carries the pane line of a rule that is passed over, or "" for a rule that runs.
 * PlanRun sorts the rules by source into three groups, keeping library order, and joins them as
 * package rules, then Winapp2 entries, then built-in rules. The skip-line helpers decide, per
 * source, why a chosen rule is passed over. The steps point into library.rules, so the library
 * must outlive them.
 */
#include "cleaner/run/run_plan.h"

#include "cleaner/library/winapp2_programs.h"
#include "platform/gbk.h"

#include <algorithm>
#include <iterator>

namespace zc {
namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string RunningSkipLine(const std::string& program, const std::string& rule) {
    return "[系统状态]程序  " + program + " 正在运行，已跳过规则  " + rule + "!\r\n";
}

// Order of tests: a package rule not of type "Program" is always passed over; a switched-off one
// only when only does not name it; then a running program.
std::string PackageSkipLine(const RuleLibrary& library, const LibraryRule& rule, bool named,
                            const std::vector<std::string>& skip) {
    if (rule.type != "Program") {
        return "[系统状态]执行应用程序清理，已自动忽略规则  " + rule.name + "!\r\n";
    }
    // Naming a rule in only overrides its switch, so a switched-off rule listed in only runs.
    if (!named && !rule.enabled) {
        return "[系统状态]已自动忽略关闭的规则  " + rule.name + "!\r\n";
    }
    if (Contains(skip, rule.name)) {
        return RunningSkipLine(library.PackageOf(rule).programName, rule.name);
    }
    return "";
}

std::string EntrySkipLine(const RuleLibrary& library, const LibraryRule& rule,
                          const std::vector<std::string>& skip) {
    // A rule that does not apply here is reported as such even if its program is also running.
    if (!rule.appliesHere) {
        return "[系统状态]规则  " + rule.name + " 不适用于本机，已自动忽略!\r\n";
    }
    if (Contains(skip, rule.name)) {
        const std::optional<EntryProgram> program = ProgramOfEntry(library.EntryOf(rule));
        // When the entry names no program, the line shows the rule's own name in its place.
        return RunningSkipLine(program ? program->name : rule.name, rule.name);
    }
    return "";
}

} // namespace

std::vector<RunStep> PlanRun(const RuleLibrary& library, const std::vector<std::string>& only,
                             const std::vector<std::string>& skip) {
    // Winapp2 entries are matched by their UTF-16 entry name, not by rule.name, so the names in
    // only are converted once here.
    std::vector<std::u16string> namedEntries;
    std::transform(only.begin(), only.end(), std::back_inserter(namedEntries),
                   [](const std::string& name) { return ToUtf16(name); });
    std::vector<RunStep> steps;
    std::vector<RunStep> entries;
    std::vector<RunStep> builtin;
    for (const LibraryRule& rule : library.rules) {
        if (rule.source == RuleSource::Builtin) {
            // With only empty a built-in rule is chosen when switched on; otherwise only when
            // named, whatever its switch.
            if (only.empty() ? rule.enabled : Contains(only, rule.name)) {
                builtin.push_back({&rule, Contains(skip, rule.name)
                                              ? RunningSkipLine(library.BuiltinOf(rule).browser, rule.name)
                                              : ""});
            }
            continue;
        }
        if (rule.source == RuleSource::Package) {
            const bool named = Contains(only, rule.name);
            // When only is empty every package rule is listed, switched-off ones with the line
            // that ignores them; otherwise only the named ones are listed.
            if (only.empty() || named) {
                steps.push_back({&rule, PackageSkipLine(library, rule, named, skip)});
            }
            continue;
        }
        const std::u16string& name = library.EntryOf(rule).name;
        const bool chosen =
            only.empty() ? rule.enabled
                         : std::find(namedEntries.begin(), namedEntries.end(), name) != namedEntries.end();
        if (chosen) {
            entries.push_back({&rule, EntrySkipLine(library, rule, skip)});
        }
    }
    // The entries passed over are said before the first entry runs.
    std::stable_partition(entries.begin(), entries.end(), [](const RunStep& step) { return !step.Runs(); });
    steps.insert(steps.end(), entries.begin(), entries.end());
    steps.insert(steps.end(), builtin.begin(), builtin.end());
    return steps;
}

} // namespace zc
