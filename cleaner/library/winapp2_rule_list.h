#pragma once
// The texts of Winapp2 entries: their lines in the rule list of the page
// "应用程序" and in zc's list, and the question before a switch-on.
#include "cleaner/library/winapp2_catalog.h"

#include <string>
#include <vector>

namespace zc {

inline constexpr const char* kWinapp2Type = "Winapp2";
// The name "删除规则" and zc delete take for the whole library.
inline constexpr const char* kWinapp2LibraryName = "Winapp2 规则库";

inline constexpr const char* kReachesPersonalMark = "（可能涉及个人文件）";

// "[Winapp2][类别]name", followed by "（本机不适用）" once detection found it
// does not apply and by "（可能涉及个人文件）" when it reaches a person's folders.
std::string Winapp2Caption(const Winapp2Catalog& catalog, std::size_t entry);

// The question before a switch-on: the entry's warning and whether to go on.
std::string WarningQuestion(const winapp2::Entry& entry);
// The one question before switching on several entries that carry warnings.
std::string WarningsQuestion(const std::vector<const winapp2::Entry*>& entries);

} // namespace zc
