/*
 * Turns each rule source into PageRule records for the page model, each with a caption, a group, a
 * case-folded search text and its applies and on flags. PackageRuleLines acts as the CheckList
 * that the package list refresh fills with captions and marks; PackagePageRules then reads them
 * back by position.
 */
#include "cleaner/library/rule_page_rules.h"

#include "cleaner/library/winapp2_rule_list.h"
#include "platform/gbk.h"

namespace zc {
namespace {

// The category's Chinese name, its name in the file and every path the entry names.
std::vector<std::u16string> SearchedParts(const winapp2::Entry& entry, const std::string& group) {
    // The search covers the entry's name, the group as shown, the category's name in the file, and
    // the text of each file and registry key and each detection.
    std::vector<std::u16string> parts{entry.name, ToUtf16(group), winapp2::CategoryName(entry.category)};
    for (const winapp2::FileKey& key : entry.fileKeys) {
        parts.push_back(key.path);
    }
    for (const winapp2::RegKey& key : entry.regKeys) {
        parts.push_back(winapp2::ShortText(key.key));
    }
    for (const winapp2::FileDetect& detect : entry.detectFiles) {
        parts.push_back(detect.path);
    }
    for (const winapp2::RegistryDetect& detect : entry.detects) {
        // A registry detection without a key adds nothing to the search text.
        if (detect.key) {
            parts.push_back(winapp2::ShortText(*detect.key));
        }
    }
    return parts;
}

} // namespace

void PackageRuleLines::Clear() {
    // Both vectors are cleared together so captions and marks stay parallel by position.
    captions_.clear();
    marks_.clear();
}

void PackageRuleLines::Append(const std::string& caption) {
    captions_.push_back(caption);
    // Each new line starts unchecked until SetChecked marks it.
    marks_.push_back(false);
}

std::vector<PageRule> PackagePageRules(const PackageRuleLines& lines) {
    std::vector<PageRule> rules;
    // Each package line becomes an applying rule in the packages' group, indexed by its position,
    // with its on flag taken from the line's mark.
    for (int p = 0; p < lines.Count(); ++p) {
        // The caption holds the author, the name and the program.
        rules.push_back({true, p, lines.Caption(p), kPackageGroup,
                         SearchTextOf({ToUtf16(lines.Caption(p)), ToUtf16(kPackageGroup)}), true,
                         lines.IsChecked(p)});
    }
    return rules;
}

std::vector<PageRule> BuiltinPageRules(const std::vector<BuiltinRule>& rules,
                                       const std::set<std::string>& switchedOn) {
    std::vector<PageRule> page;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const BuiltinRule& rule = rules[i];
        PageRule shown{false,
                       static_cast<int>(i),
                       rule.name,
                       rule.browser,
                       SearchTextOf({ToUtf16(rule.name), ToUtf16(kBuiltinType)}),
                       true,
                       switchedOn.count(rule.name) != 0};
        // builtin is set after the brace initialisation because that initialisation fills only the
        // fields up to on.
        shown.builtin = true;
        page.push_back(std::move(shown));
    }
    return page;
}

std::vector<PageRule> Winapp2PageRules(const Winapp2Catalog& catalog,
                                       const std::set<std::u16string>& switchedOn) {
    std::vector<PageRule> rules;
    rules.reserve(catalog.library.entries.size());
    for (std::size_t i = 0; i < catalog.library.entries.size(); ++i) {
        const winapp2::Entry& entry = catalog.library.entries[i];
        std::string group = Winapp2CategoryText(entry.category);
        // An entry whose category gives no text goes into the uncategorised group.
        if (group.empty()) {
            group = kUncategorisedGroup;
        }
        // Before detection ends every entry counts as applying; afterwards its detected flag
        // decides. The on flag comes from the entry's name in the switch set.
        rules.push_back({false, static_cast<int>(i), Winapp2Caption(catalog, i), group,
                         SearchTextOf(SearchedParts(entry, group)),
                         !catalog.detectionDone || catalog.detected[i], switchedOn.count(entry.name) != 0});
    }
    return rules;
}

} // namespace zc
