#pragma once
// Every rule of every source read once into a record: the packages' registered
// rules in registration order, then the entries of the Winapp2 library. The
// run, the analysis, the page "应用程序" and zc list and switch rules from one
// snapshot instead of asking the store for each property of each rule. A
// snapshot is read when its user starts (a run, a fill of the page, a
// command), so each sees the switches as they were then.
#include "cleaner/library/builtin_rules.h"
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/store/cleaner_core.h"
#include "cleaner/store/rule_list.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zc {

enum class RuleSource { Package, Winapp2, Builtin };

struct LibraryRule {
    RuleSource source = RuleSource::Package;
    std::string name; // GBK, as the pane shows it
    std::string type; // the registered type, or "Winapp2"
    bool enabled = false;
    // A Winapp2 entry that detection found here; a package rule always.
    bool appliesHere = true;
    // Where the rule's text is: a package rule's registration (its script is
    // read by name when it runs), a Winapp2 entry's index in the catalog, a
    // built-in rule's in the library's built-in rules.
    std::size_t index = 0;
};

class RuleLibrary {
  public:
    std::vector<RuleListEntry> packages; // as registered
    std::shared_ptr<const Winapp2Catalog> winapp2;
    std::vector<BuiltinRule> builtin;
    std::vector<LibraryRule> rules; // the packages' rules, the entries, then the built-in rules

    const RuleListEntry& PackageOf(const LibraryRule& rule) const { return packages[rule.index]; }
    const winapp2::Entry& EntryOf(const LibraryRule& rule) const {
        return winapp2->library.entries[rule.index];
    }
    const BuiltinRule& BuiltinOf(const LibraryRule& rule) const { return builtin[rule.index]; }
    // The first rule of that exact name from the source; null when there is none.
    const LibraryRule* Find(RuleSource source, const std::string& name) const;
};

// The registered rules, the given catalog and the built-in rules of the
// browsers found now, with the switches stored now.
RuleLibrary ReadRuleLibrary(const CleanerCore& core, std::shared_ptr<const Winapp2Catalog> winapp2);

} // namespace zc
