#include "common/winapp2/text16.h"

namespace zc::winapp2 {

char16_t FoldLetter(char16_t c) {
    if (c < 0x80) {
        return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    }
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F)) {
        return char16_t(c - 0x20); // Latin-1, Greek and Cyrillic small letters
    }
    if (c == 0xFF) {
        return 0x178;
    }
    if (c == 0x3C2) { // final sigma
        return 0x3A3;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return char16_t(c - 0x50);
    }
    // Latin Extended-A pairs capital and small letter side by side; the pairs
    // start on an even code point except between U+0139 and U+0148 and
    // between U+0179 and U+017E.
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool evenPairs =
        (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    if ((evenPairs && c % 2 == 1) || (oddPairs && c % 2 == 0)) {
        return char16_t(c - 1);
    }
    return c;
}

std::u16string FoldCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        c = FoldLetter(c);
    }
    return folded;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldLetter(a[i]) != FoldLetter(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace zc::winapp2
