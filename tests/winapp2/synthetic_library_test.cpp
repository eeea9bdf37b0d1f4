// The made-up library reads without a finding and has the proportions of
// the published file, so that benchmarks over it measure a real load.
#include "common/winapp2/reader.h"
#include "common/winapp2/wildcard.h"
#include "tests/winapp2/synthetic_library.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zc::winapp2 {
namespace {

// Reads a generated 4000-entry library, then tallies its keys and checks each share against a band
// around what the generator's thresholds draw.
TEST(Winapp2SyntheticLibrary, HasThePublishedFilesProportions) {
    const std::string text = SyntheticWinapp2(4000);
    // Two calls must give equal text, since each starts its own Dice from the same seed.
    EXPECT_EQ(SyntheticWinapp2(4000), text);
    const Library library = ReadWinapp2(text);
    ASSERT_EQ(library.status, ReadStatus::Read);
    EXPECT_TRUE(library.findings.empty());
    ASSERT_EQ(library.entries.size(), 4000u);

    // The counters are doubles so the ratios below divide without truncating; each bool comparison
    // adds 0 or 1.
    double fileKeys = 0, wildcards = 0, removeSelf = 0, recurse = 0, severalMasks = 0, localAppData = 0;
    double regKeys = 0, regKeyEntries = 0, values = 0, detectFiles = 0, detects = 0, excludes = 0,
           warnings = 0;
    size_t largest = 0;
    std::u16string previousName;
    for (const Entry& entry : library.entries) {
        // Each name must be strictly greater than the one before, so a duplicate fails as well as
        // a misordering.
        EXPECT_LT(previousName, entry.name);
        previousName = entry.name;
        largest = std::max(largest, entry.fileKeys.size());
        for (const FileKey& key : entry.fileKeys) {
            ++fileKeys;
            wildcards += HasWildcard(key.path);
            removeSelf += key.flag == FileKeyFlag::RemoveSelf;
            recurse += key.flag == FileKeyFlag::Recurse;
            severalMasks += key.masks.size() > 1;
            // rfind starting at position 0 checks only whether the path begins with
            // %LocalAppData%.
            localAppData += key.path.rfind(u"%LocalAppData%", 0) == 0;
        }
        regKeyEntries += !entry.regKeys.empty();
        for (const RegKey& key : entry.regKeys) {
            ++regKeys;
            values += key.valueName.has_value();
        }
        detectFiles += entry.detectFiles.size();
        detects += entry.detects.size();
        excludes += entry.excludeKeys.size();
        warnings += !entry.warning.empty();
    }
    // The bands surround the drawn averages: FileKeys per entry should be about (3.5 × 3999 + 134)
    // / 4000 ≈ 3.53, and entries with RegKeys about 0.151 × 4000 ≈ 604. The largest entry's band
    // of 134 to 134 demands the outlier exactly.
    const struct {
        const char* what;
        double measured, lowest, highest;
    } figures[] = {
        {"FileKeys per entry", fileKeys / 4000, 3.3, 3.7},
        {"share with a wildcard path", wildcards / fileKeys, 0.38, 0.44},
        {"share REMOVESELF", removeSelf / fileKeys, 0.36, 0.42},
        {"share RECURSE", recurse / fileKeys, 0.13, 0.17},
        {"share with several masks", severalMasks / fileKeys, 0.07, 0.11},
        {"share below %LocalAppData%", localAppData / fileKeys, 0.54, 0.60},
        {"entries with RegKeys", regKeyEntries, 540, 670},
        {"RegKeys per such entry", regKeys / regKeyEntries, 5.5, 6.5},
        {"share of RegKeys naming a value", values / regKeys, 0.6, 0.73},
        {"DetectFiles", detectFiles, 3050, 3450},
        {"Detects", detects, 1300, 1550},
        {"ExcludeKeys", excludes, 50, 120},
        {"Warnings", warnings, 1, 12},
        {"largest entry's FileKeys", static_cast<double>(largest), 134, 134},
    };
    // Both bounds stream the figure's label, so a failure names the proportion that drifted.
    for (const auto& figure : figures) {
        EXPECT_GE(figure.measured, figure.lowest) << figure.what;
        EXPECT_LE(figure.measured, figure.highest) << figure.what;
    }
}

} // namespace
} // namespace zc::winapp2
