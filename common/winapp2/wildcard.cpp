/*
 * Matches names against "*" and "?" patterns without regard to case, comparing letters through
 * FoldLetter; "?" takes a whole surrogate pair, everything else is compared one code unit at a
 * time.
 */
#include "common/winapp2/wildcard.h"

#include "common/winapp2/text16.h"

namespace zc::winapp2 {
namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

size_t CharacterLength(std::u16string_view text, size_t at) {
    // A high surrogate as the last unit counts alone.
    return IsHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
}

} // namespace

bool HasWildcard(std::u16string_view text) {
    return text.find_first_of(u"*?") != std::u16string_view::npos;
}

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
    if (pattern == u"*.*") {
        return true;
    }
    // Greedy matching that, on a mismatch, lets the last "*" take one more
    // character: linear in practice, never exponential.
    size_t p = 0;
    size_t n = 0;
    // Position of the last "*" seen, and where in the name that star's match currently ends.
    size_t starAt = std::u16string_view::npos;
    size_t nameAtStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            nameAtStar = n;
        } else if (p < pattern.size() && pattern[p] == u'?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && FoldLetter(pattern[p]) == FoldLetter(name[n])) {
            ++p;
            ++n;
        } else if (starAt != std::u16string_view::npos) {
            // "a*c" against "abc": "c" fails on "b", so the star takes "b", the scan resumes after
            // it at "c", and the match succeeds.
            p = starAt + 1;
            nameAtStar += CharacterLength(name, nameAtStar);
            n = nameAtStar;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace zc::winapp2
