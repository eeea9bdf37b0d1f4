#pragma once
// File-name masks with the wildcards of the Windows directory search.
#include <string>
#include <vector>

namespace zc {

// A mask; Matches is true when the bare file name matches it as the directory search
// matches a long name (letters compared without regard to ASCII case, a
// double-byte character counting as one character):
// - "*" matches any run of characters, also none; followed by "." it matches
//   only up to the name's last dot, so "*.*" matches every name;
// - "?" matches one character; before a dot other than the name's first
//   character it may also match nothing ("a?.txt" matches "a.txt");
// - a "." followed by a wildcard or ending the mask also matches the end of a
//   name, so "*." matches the names without a dot.
// A mask made from GBK text matches GBK names; one made from UTF-16 matches
// UTF-16 names.
class FileMask {
  public:
    explicit FileMask(const std::string& mask);
    explicit FileMask(const std::u16string& mask);
    bool Matches(const std::string& name) const;
    bool Matches(const std::u16string& name) const;
    // True when no file name can escape the mask ("*", "*.*", "**", "*?").
    bool MatchesEveryName() const;
    // Whether the mask names a file it matches by the file's extension or
    // whole name ("*.jpg", "Screenshot*.png", "合同.docx") rather than only by
    // wildcards: "*", "*.*", "*.?*" and "*.jp?" name no file.
    bool NamesFile(const std::u16string& name) const;
    // Whether the mask names no file at all, taking files by wildcards alone.
    bool NamesNoFile() const { return hasWildcards_ && extension_.empty(); }

  private:
    explicit FileMask(const std::u32string& foldedMask);
    bool MatchesFolded(const std::u32string& name) const;

    struct Unit {
        enum class Type { Character, AnyRun, RunBeforeLastDot, OneOrNoneBeforeDot, DotOrEnd } type;
        char32_t character; // folded; for Type::Character
    };
    std::vector<Unit> units_;
    bool matchesEveryName_ = false;
    bool hasWildcards_ = false;
    std::u32string extension_; // folded, after the last dot; none when wildcards are in it
};

inline bool MatchesFileMask(const std::string& name, const std::string& mask) {
    return FileMask(mask).Matches(name);
}

} // namespace zc
