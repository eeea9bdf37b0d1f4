#pragma once
// Findings in test failures as the check's lines read, in UTF-8.
#include "common/utf8_text.h"
#include "common/winapp2/finding.h"

#include <ostream>

namespace zc::winapp2 {

inline void PrintTo(const Finding& finding, std::ostream* out) {
    *out << Utf16ToUtf8(FindingText(finding)) << " (problem " << static_cast<int>(finding.problem) << ")";
}

} // namespace zc::winapp2
