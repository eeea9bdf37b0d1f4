/*
 * Builds the GBK text shown for Winapp2 entries. This covers the caption line with its category
 * and marks, and the questions asked before switching entries on, which quote each entry's
 * warning.
 */
#include "cleaner/library/winapp2_rule_list.h"

#include "platform/gbk.h"

namespace zc {

std::string Winapp2Caption(const Winapp2Catalog& catalog, std::size_t entry) {
    const winapp2::Entry& shown = catalog.library.entries[entry];
    std::string caption = "[Winapp2][" + Winapp2CategoryText(shown.category) + "]" + ToGbk(shown.name);
    // The "does not apply" mark is added only once detection has finished; before that, detected
    // is not looked at. When it is looked at, entry must be a valid index into it.
    if (catalog.detectionDone && !catalog.detected[entry]) {
        caption += "（本机不适用）";
    }
    if (!catalog.PersonalReachesOf(entry).empty()) {
        caption += kReachesPersonalMark;
    }
    return caption;
}

std::string WarningQuestion(const winapp2::Entry& entry) {
    return "规则  " + ToGbk(entry.name) + " 带有警告：\r\n\r\n" + ToGbk(entry.warning) +
           "\r\n\r\n确定要开启这条规则吗？";
}

std::string WarningsQuestion(const std::vector<const winapp2::Entry*>& entries) {
    // The count comes first, and each entry then adds a line with its name and warning.
    std::string question = std::to_string(entries.size()) + " 条规则带有警告：\r\n";
    for (const winapp2::Entry* entry : entries) {
        question += "\r\n" + ToGbk(entry->name) + "：" + ToGbk(entry->warning);
    }
    return question + "\r\n\r\n确定要开启这些规则吗？";
}

} // namespace zc
