#pragma once
// A keep list made of entries as the user writes them, each expected to be
// taken.
#include "common/keep_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc::testing {

inline KeepList KeepListOf(const std::vector<std::u16string>& texts) {
    KeepList list;
    for (const std::u16string& text : texts) {
        const KeepEntryRead read = ReadKeepEntry(text);
        EXPECT_EQ(read.problem, KeepProblem::None) << std::string(text.begin(), text.end());
        list.Add(read.entry);
    }
    return list;
}

} // namespace zc::testing
