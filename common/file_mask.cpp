#include "common/file_mask.h"

#include "common/folded_names.h"

#include <algorithm>
#include <vector>

namespace zc {
namespace {

bool IsWildcard(const std::string& character) {
    return character == "*" || character == "?";
}

} // namespace

FileMask::FileMask(const std::string& mask) : matchesEveryName_(mask == "*" || mask == "*.*") {
    using Type = Unit::Type;
    const std::vector<std::string> characters = GbkCharacters(FoldCase(mask));
    for (size_t i = 0; i < characters.size(); ++i) {
        const std::string next = i + 1 < characters.size() ? characters[i + 1] : "";
        if (characters[i] == "*") {
            units_.push_back({next == "." ? Type::RunBeforeLastDot : Type::AnyRun, ""});
        } else if (characters[i] == "?") {
            units_.push_back({Type::OneOrNoneBeforeDot, ""});
        } else if (characters[i] == "." && (next.empty() || IsWildcard(next))) {
            units_.push_back({Type::DotOrEnd, ""});
        } else {
            units_.push_back({Type::Character, characters[i]});
        }
    }
}

bool FileMask::Matches(const std::string& name) const {
    if (matchesEveryName_) {
        return true;
    }
    using Type = Unit::Type;
    const std::vector<std::string> characters = GbkCharacters(FoldCase(name));
    const size_t count = characters.size();
    const auto lastDot = std::find(characters.rbegin(), characters.rend(), ".");
    const size_t lastDotAt =
        lastDot == characters.rend() ? count : count - 1 - (lastDot - characters.rbegin());
    // reached[i]: the mask units so far can match the first i characters.
    std::vector<bool> reached(count + 1, false);
    reached[0] = true;
    for (const Unit& unit : units_) {
        std::vector<bool> next(count + 1, false);
        for (size_t i = 0; i <= count; ++i) {
            if (!reached[i]) {
                continue;
            }
            switch (unit.type) {
            case Type::Character:
                next[i + 1] = next[i + 1] || (i < count && characters[i] == unit.character);
                break;
            case Type::OneOrNoneBeforeDot:
                next[i] = next[i] || (i > 0 && i < count && characters[i] == ".");
                next[i + 1] = next[i + 1] || i < count;
                break;
            case Type::AnyRun:
                std::fill(next.begin() + static_cast<long>(i), next.end(), true);
                break;
            case Type::RunBeforeLastDot:
                for (size_t end = i; end <= count; ++end) {
                    next[end] = true;
                    if (end == lastDotAt) {
                        break;
                    }
                }
                break;
            case Type::DotOrEnd:
                if (i == count) {
                    next[i] = true;
                } else if (characters[i] == ".") {
                    next[i + 1] = true;
                }
                break;
            }
        }
        reached = std::move(next);
    }
    return reached[count];
}

} // namespace zc
