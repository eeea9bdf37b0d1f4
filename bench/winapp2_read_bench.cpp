// Reading a Winapp2 file of 4,000 entries at the published file's
// proportions, against a baseline over the same bytes in the same run:
// cutting them into lines and copying each, without reading a key. The ratio
// is what understanding the file costs beyond touching every line.
// Usage: winapp2_read_bench [entries [rounds]]
#include "bench/quickest.h"
#include "common/winapp2/reader.h"
#include "tests/winapp2/synthetic_library.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

size_t CopyLines(std::string_view bytes) {
    size_t characters = 0;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string line(bytes.substr(start, end - start));
        characters += line.size();
        start = end + 1;
    }
    return characters;
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 4000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::string text = zc::winapp2::SyntheticWinapp2(entries);

    size_t read = 0;
    const double reading =
        bench::Quickest(rounds, [&] { read = zc::winapp2::ReadWinapp2(text).entries.size(); });
    size_t copied = 0;
    const double baseline = bench::Quickest(rounds, [&] { copied = CopyLines(text); });
    if (read != static_cast<size_t>(entries) || copied == 0) {
        std::printf("read %zu of %d entries\n", read, entries);
        return 1;
    }
    std::printf("winapp2 read: %d entries, %zu bytes: %.1f ms; lines copied: %.1f ms; ratio %.1f\n", entries,
                text.size(), reading * 1000, baseline * 1000, reading / baseline);
    return 0;
}
