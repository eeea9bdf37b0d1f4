/*
 * Converts between UTF-8 bytes and UTF-16 text, turning each malformed piece into U+FFFD. Decoding
 * passes ASCII straight through and gives every other lead byte to DecodeOne, which checks the
 * lead range, the continuation bytes, overlong forms, surrogates and the upper bound. Encoding
 * joins surrogate pairs back into code points before writing one to four bytes.
 */
#include "common/utf8_text.h"

namespace zc {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The code point starting at bytes[i] and the number of bytes it takes; a
// malformed start gives U+FFFD over one byte.
char32_t DecodeOne(std::string_view bytes, size_t i, size_t& length) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    size_t count;
    char32_t value;
    char32_t smallest;
    // Leads C0 and C1 are excluded because they could only start overlong two-byte forms; leads
    // above F4 could only give values beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return kReplacement;
    }
    // A sequence cut off at the end gives one U+FFFD for its lead, and the bytes after it are then
    // read on their own.
    if (i + count > bytes.size()) {
        return kReplacement;
    }
    for (size_t k = 1; k < count; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
        // Stops at the first byte that is not a continuation, which is then read as a new start:
        // E2 41 gives U+FFFD and then "A".
        if (!IsContinuation(c)) {
            return kReplacement;
        }
        value = (value << 6) | (c & 0x3F);
    }
    // The smallest value rejects overlong forms: E0 80 80 decodes to 0, below 0x800, so it gives
    // U+FFFD over one byte, and each following 80 byte gives another, three in all.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    length = count;
    return value;
}

// Expects a value no higher than U+10FFFF, which every caller here passes.
void AppendUtf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

void Utf8ToUtf16(std::string_view bytes, std::u16string& text, bool& wellFormed) {
    text.clear();
    // Each byte yields at most one UTF-16 unit, because four-byte sequences give two, so the
    // reserve is enough.
    text.reserve(bytes.size());
    wellFormed = true;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) { // most of any file: skip the decoder
            text += static_cast<char16_t>(bytes[i++]);
            continue;
        }
        size_t length;
        const char32_t value = DecodeOne(bytes, i, length);
        // Only a one-byte replacement counts as malformed; a well-formed EF BF BD decodes to
        // U+FFFD over three bytes and leaves wellFormed set.
        if (value == kReplacement && length == 1) {
            wellFormed = false;
        }
        if (value >= 0x10000) {
            // Values above the BMP become a pair: U+1F600 minus 0x10000 is 0xF600, giving D83D and
            // DE00.
            text += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(value);
        }
        i += length;
    }
}

std::u16string Utf8ToUtf16(std::string_view bytes, bool& wellFormed) {
    std::u16string text;
    Utf8ToUtf16(bytes, text, wellFormed);
    return text;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
    // The well-formedness flag is discarded here.
    bool wellFormed;
    return Utf8ToUtf16(bytes, wellFormed);
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate followed by a low one is one code point: D83D DE00 gives U+1F600 and
        // four bytes.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

} // namespace zc
