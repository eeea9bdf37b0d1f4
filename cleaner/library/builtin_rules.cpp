/*
 * Builds the built-in browser-history rules from the browser profiles found and keeps the set of
 * switched-on rules in a name-list file. Names are UTF-16 in that file and GBK in the rules, so
 * each read and write converts them at that boundary.
 */
#include "cleaner/library/builtin_rules.h"

#include "cleaner/store/name_list_file.h"
#include "platform/gbk.h"

#include <algorithm>

namespace zc {

std::vector<BuiltinRule> BuiltinRulesOf(const std::vector<BrowserProfile>& profiles) {
    std::vector<BuiltinRule> rules;
    for (const BrowserProfile& profile : profiles) {
        // Checks whether this browser already has a rule, so a browser with several profiles
        // yields one rule. For example, two Firefox profiles that both have places give one rule,
        // which takes its processes from the first profile with places.
        const bool listed = std::any_of(rules.begin(), rules.end(), [&](const BuiltinRule& rule) {
            return rule.browser == profile.browser;
        });
        if (!profile.places.empty() && !listed) {
            rules.push_back({profile.browser + " 浏览历史（保留书签）", profile.browser, profile.processes});
        }
    }
    return rules;
}

std::set<std::string> ReadBuiltinSwitches(const CleanerCore& core) {
    std::set<std::string> names;
    // Converts each stored name to GBK so it can be compared directly with BuiltinRule::name.
    for (const std::u16string& name : ReadNameListFile(core.PathOf(kBuiltinSwitches))) {
        names.insert(ToGbk(name));
    }
    return names;
}

bool SwitchBuiltinRules(const CleanerCore& core, const std::vector<std::string>& names, bool on) {
    std::vector<std::u16string> wide;
    for (const std::string& name : names) {
        wide.push_back(ToUtf16(name));
    }
    // Every name is converted and passed to one SwitchNamesInFile call, so the whole change is
    // made in a single write.
    return SwitchNamesInFile(core.PathOf(kBuiltinSwitches), wide, on);
}

std::string BuiltinRuleContents(const BuiltinRule& rule) {
    return "内置规则：" + rule.name + "\r\n\r\n清理 " + rule.browser +
           " 每个配置文件的浏览历史（places."
           "sqlite）：删除全部访问记录和没有书签使用的网址，保留全部书签及其网址。\r\n"
           "浏览器正在运行时不清理；数据库损坏时保持原样。\r\n";
}

} // namespace zc
