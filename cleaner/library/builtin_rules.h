#pragma once
// The rules the cleaner brings itself: for each Firefox-family browser with a
// history database on this machine, "<browser> 浏览历史（保留书签）", which
// cleans the history of every profile of that browser and keeps its
// bookmarks. They are off until the user switches them on; the switched-on
// ones are named in Bin\Config\BuiltinRules.txt (UTF-8, a name a line).
#include "cleaner/browsers/browser_profiles.h"
#include "cleaner/store/cleaner_core.h"

#include <set>
#include <string>
#include <vector>

namespace zc {

inline constexpr const char* kBuiltinType = "内置";
inline constexpr const char* kBuiltinSwitches = "\\Bin\\Config\\BuiltinRules.txt";

struct BuiltinRule {
    std::string name;                      // GBK
    std::string browser;                   // as BrowserProfile::browser
    std::vector<std::u16string> processes; // the browser's image names
};

// One rule per browser whose profiles have a places.sqlite, in the order of the profiles.
std::vector<BuiltinRule> BuiltinRulesOf(const std::vector<BrowserProfile>& profiles);

std::set<std::string> ReadBuiltinSwitches(const CleanerCore& core);
// Switches the named rules on or off with one write; false when it could not be written.
bool SwitchBuiltinRules(const CleanerCore& core, const std::vector<std::string>& names, bool on);

// What the page's contents box says of the rule.
std::string BuiltinRuleContents(const BuiltinRule& rule);

} // namespace zc
