/*
 * Takes one snapshot of every rule source as a flat list of LibraryRule records: package rules
 * first, then Winapp2 entries from the given catalog, then the built-in browser rules. Each
 * record's switch state is read from its own source's store, and its index points back into that
 * source's vector.
 */
#include "cleaner/library/rule_library.h"

#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_rule_list.h"
#include "platform/gbk.h"

#include <algorithm>
#include <utility>

namespace zc {

const LibraryRule* RuleLibrary::Find(RuleSource source, const std::string& name) const {
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const LibraryRule& rule) {
        return rule.source == source && rule.name == name;
    });
    // Searches linearly and returns the first match, or null when no rule matches.
    return found == rules.end() ? nullptr : &*found;
}

RuleLibrary ReadRuleLibrary(const CleanerCore& core, std::shared_ptr<const Winapp2Catalog> winapp2) {
    RuleLibrary library;
    library.packages = ReadRuleList(core);
    library.winapp2 = std::move(winapp2);
    // The catalog pointer is dereferenced here, so it must not be null.
    const std::vector<winapp2::Entry>& entries = library.winapp2->library.entries;
    library.rules.reserve(library.packages.size() + entries.size());
    for (std::size_t i = 0; i < library.packages.size(); ++i) {
        const RuleListEntry& rule = library.packages[i];
        // Package rules always count as applying here.
        library.rules.push_back({RuleSource::Package, rule.name, rule.type, rule.switchedOn, true, i});
    }
    const std::set<std::u16string> switchedOn = ReadWinapp2Switches(core);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        library.rules.push_back({RuleSource::Winapp2, ToGbk(entries[i].name), kWinapp2Type,
                                 switchedOn.count(entries[i].name) != 0, library.winapp2->detected[i], i});
    }
    // Built-in rules are found again from this user's browsers on each read, so a new browser
    // profile shows up in the next snapshot.
    library.builtin = BuiltinRulesOf(FindBrowserProfiles(BrowserRootsOfThisUser()));
    const std::set<std::string> builtinOn = ReadBuiltinSwitches(core);
    for (std::size_t i = 0; i < library.builtin.size(); ++i) {
        const std::string& name = library.builtin[i].name;
        library.rules.push_back(
            {RuleSource::Builtin, name, kBuiltinType, builtinOn.count(name) != 0, true, i});
    }
    return library;
}

} // namespace zc
