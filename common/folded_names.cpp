/*
 * Splits and folds GBK text one character at a time, so the second byte of a double-byte character
 * is never split off or changed.
 */
#include "common/folded_names.h"

#include "common/gbk_text.h"

namespace zc {

std::vector<std::string> GbkCharacters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        // A lead byte that ends the text stands alone, since no second byte follows it.
        const size_t length =
            IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::string FoldCase(const std::string& text) {
    std::string folded = text;
    for (size_t i = 0; i < folded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(folded[i]);
        if (IsGbkLeadByte(c) && i + 1 < folded.size()) {
            // Skipping the second byte keeps a byte that falls in 'a'..'z' there from being
            // upper-cased.
            ++i; // a second byte never folds
        } else if (c >= 'a' && c <= 'z') {
            folded[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return folded;
}

} // namespace zc
