/*
 * Matches file names against Windows-style masks with * and ?, ignoring the case of ASCII letters.
 * Masks and names, in GBK bytes or UTF-16, become one 32-bit unit per character with a-z folded to
 * upper case, so any pair of forms compares unit for unit. The constructor compiles the mask into
 * units. MatchesFolded runs those units over a name as a set of reachable positions, one pass per
 * unit. NamesFile and MatchesEveryName answer simpler questions from the same compiled mask.
 */
#include "common/file_mask.h"

#include "common/gbk_text.h"

#include <algorithm>
#include <vector>

namespace zc {
namespace {

// Only a-z folds; every other character compares exactly.
char32_t Folded(char32_t character) {
    return character >= U'a' && character <= U'z' ? character - U'a' + U'A' : character;
}

// One unit per character: a GBK double-byte character is its two bytes as
// one number, so that it never equals a single byte.
std::u32string FoldedCharacters(const std::string& text) {
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (IsGbkLeadByte(byte) && i + 1 < text.size()) {
            // The 0x10000 bit lifts the pair above every single byte: lead B0 and trail A1 give
            // 0x1B0A1. Trail bytes are not folded, and a lead byte at the very end stays single.
            characters.push_back(0x10000 | (char32_t{byte} << 8) | static_cast<unsigned char>(text[++i]));
        } else {
            characters.push_back(Folded(byte));
        }
    }
    return characters;
}

// One unit per code point; a surrogate pair is one character.
std::u32string FoldedCharacters(const std::u16string& text) {
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Only a high surrogate followed by a low one combines, so D83D DE00 gives 0x1F600; a lone
        // surrogate stays its own unit.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            characters.push_back(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else {
            characters.push_back(Folded(unit));
        }
    }
    return characters;
}

bool IsWildcard(char32_t character) {
    return character == U'*' || character == U'?';
}

bool HasWildcards(const std::u32string& characters) {
    return std::any_of(characters.begin(), characters.end(), IsWildcard);
}

// The characters after the last dot; none when there is no dot.
std::u32string ExtensionOf(const std::u32string& characters) {
    // "a.b.tar" gives "tar", while "abc" and "abc." both give nothing.
    const std::size_t dot = characters.rfind(U'.');
    return dot == std::u32string::npos ? std::u32string() : characters.substr(dot + 1);
}

} // namespace

FileMask::FileMask(const std::string& mask) : FileMask(FoldedCharacters(mask)) {}

FileMask::FileMask(const std::u16string& mask) : FileMask(FoldedCharacters(mask)) {}

FileMask::FileMask(const std::u32string& characters)
    : matchesEveryName_(characters == U"*" || characters == U"*.*"), hasWildcards_(HasWildcards(characters)) {
    // The extension is kept only when it has no wildcard, and it is folded: "*.txt" keeps "TXT",
    // while "*.t?t" keeps none.
    if (!HasWildcards(ExtensionOf(characters))) {
        extension_ = ExtensionOf(characters);
    }
    using Type = Unit::Type;
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t next = i + 1 < characters.size() ? characters[i + 1] : 0;
        if (characters[i] == U'*') {
            // A star just before a dot may run no further than the name's last dot.
            units_.push_back({next == U'.' ? Type::RunBeforeLastDot : Type::AnyRun, 0});
        } else if (characters[i] == U'?') {
            // A '?' takes one character, or none where the name has a dot that is not its first
            // character, so "a?.txt" matches "a.txt".
            units_.push_back({Type::OneOrNoneBeforeDot, 0});
        } else if (characters[i] == U'.' && (next == 0 || IsWildcard(next))) {
            units_.push_back({Type::DotOrEnd, 0});
        } else {
            units_.push_back({Type::Character, characters[i]});
        }
    }
}

bool FileMask::Matches(const std::string& name) const {
    return matchesEveryName_ || MatchesFolded(FoldedCharacters(name));
}

bool FileMask::Matches(const std::u16string& name) const {
    return matchesEveryName_ || MatchesFolded(FoldedCharacters(name));
}

// True only when the mask matches every sample shape. For example, "?*" passes each one, while
// "*.*" is answered by the shortcut.
bool FileMask::MatchesEveryName() const {
    // Names of every shape the matcher tells apart: with and without dots,
    // leading, doubled and final dots, blanks, one character.
    static const char* const kShapes[] = {"a",    "ab",  "a.b",   "abc.defg", ".a",   "a.",
                                          "a..b", "a b", "a.b.c", "~$x.tmp",  "1.2.", "..a"};
    return std::all_of(std::begin(kShapes), std::end(kShapes),
                       [this](const char* name) { return Matches(std::string(name)); });
}

bool FileMask::NamesFile(const std::u16string& name) const {
    // A mask without wildcards names one file outright. A wildcard mask names files only through a
    // fixed extension compared with the name's folded one, so "*.log" names "x.Log" and "*.*"
    // names none.
    return !hasWildcards_ || (!extension_.empty() && ExtensionOf(FoldedCharacters(name)) == extension_);
}

bool FileMask::MatchesFolded(const std::u32string& characters) const {
    using Type = Unit::Type;
    const size_t count = characters.size();
    const size_t lastDot = characters.rfind(U'.');
    // Without a dot, lastDotAt is the name's length, so a run before the last dot may reach the
    // end.
    const size_t lastDotAt = lastDot == std::u32string::npos ? count : lastDot;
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
                next[i] = next[i] || (i > 0 && i < count && characters[i] == U'.');
                next[i + 1] = next[i + 1] || i < count;
                break;
            case Type::AnyRun:
                // Once a star starts at i, every later position is reachable.
                std::fill(next.begin() + static_cast<long>(i), next.end(), true);
                break;
            case Type::RunBeforeLastDot:
                // When i is already past the last dot, the loop never meets lastDotAt and marks
                // every position to the end.
                for (size_t end = i; end <= count; ++end) {
                    next[end] = true;
                    if (end == lastDotAt) {
                        break;
                    }
                }
                break;
            case Type::DotOrEnd:
                // At the end of the name, the unit consumes nothing.
                if (i == count) {
                    next[i] = true;
                } else if (characters[i] == U'.') {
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
