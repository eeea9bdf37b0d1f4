// Counts and sizes as the cleanup pane shows them.
#include "cleaner/engine/size_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zc {
namespace {

// Digits are grouped by commas every three from the right; 0 and 999 get no comma.
TEST(SizeText, CountsAreGroupedInThousands) {
    const struct {
        std::uint64_t count;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCount(c.count), c.text);
    }
}

// Below 1024 bytes the size is whole bytes. Above that, the unit is chosen so the value with one
// decimal stays below 1024, so 1536 bytes is 1.5 KB and 59455488 bytes is 56.7 MB.
TEST(SizeText, SizesUseTheLargestUnitBelow1024WithOneDecimal) {
    const std::uint64_t KB = 1024;
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 字节"},
        {1023, "1023 字节"},
        {KB, "1.0 KB"},
        {1536, "1.5 KB"},
        {KB * KB - 1, "1.0 MB"}, // 1023.999 KB would print as "1024.0 KB"
        {59455488, "56.7 MB"},
        {KB * KB * KB * 5 / 2, "2.5 GB"},
        {KB * KB * KB * KB * 3, "3.0 TB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
    }
}

} // namespace
} // namespace zc
