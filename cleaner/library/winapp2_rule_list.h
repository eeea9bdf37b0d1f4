#pragma once
// The Winapp2 entries in the rule list of the page "应用程序": one checkable
// line per entry after the rules of the packages, and the entries' texts as
// zc lists them.
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/store/rule_list.h"

#include <set>
#include <string>
#include <vector>

namespace zc {

inline constexpr const char* kWinapp2Type = "Winapp2";
// The name "删除规则" and zc delete take for the whole library.
inline constexpr const char* kWinapp2LibraryName = "Winapp2 规则库";

// "[Winapp2][类别]name", followed by "（本机不适用）" once detection found it does not apply.
std::string Winapp2Caption(const Winapp2Catalog& catalog, std::size_t entry);

// Appends a line per entry and sets its check mark from the switches.
void AppendWinapp2Rules(const Winapp2Catalog& catalog, const std::set<std::u16string>& switchedOn,
                        CheckList& list);

// The question before a switch-on: the entry's warning and whether to go on.
std::string WarningQuestion(const winapp2::Entry& entry);
// The one question before switching on several entries that carry warnings.
std::string WarningsQuestion(const std::vector<const winapp2::Entry*>& entries);

} // namespace zc
