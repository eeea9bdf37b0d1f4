/*
 * Turns one registry key and its values into a block of .reg text. RegFileKeyBlock writes the
 * key's name in brackets and passes each value to ValueLine. ValueLine takes the first form that
 * gives the stored bytes back: quoted text for REG_SZ that PlainText reads as one zero-ended line,
 * "dword:" for a four-byte REG_DWORD, and otherwise a type prefix with hex bytes folded by
 * HexData.
 */
#include "cleaner/engine/reg_file_text.h"

namespace zc {
namespace {

constexpr std::uint32_t kText = 1;   // REG_SZ
constexpr std::uint32_t kBinary = 3; // REG_BINARY
constexpr std::uint32_t kNumber = 4; // REG_DWORD
// After a comma, a line that has reached this column is folded. Each byte adds three characters,
// so a line that was below 76 reaches at most 78, and the trailing backslash makes it 79.
constexpr size_t kFoldColumn = 76;

bool Printable(std::u16string_view name) {
    // The view is given length 3 so that the zero character is searched for too; the literal alone
    // would end the view at it.
    return name.find_first_of(std::u16string_view(u"\r\n\0", 3)) == std::u16string_view::npos;
}

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted = u"\"";
    for (const char16_t c : text) {
        // Backslash and quote get a backslash in front: C:\Temp is written as "C:\\Temp".
        if (c == u'\\' || c == u'"') {
            quoted += u'\\';
        }
        quoted += c;
    }
    return quoted + u"\"";
}

// The text of REG_SZ bytes that hold one line of text ended by one zero
// character; nothing for any other bytes.
std::optional<std::u16string> PlainText(const std::string& data) {
    if (data.size() < 2 || data.size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string text;
    for (size_t i = 0; i < data.size(); i += 2) {
        // Bytes are paired little-endian, so 41 00 gives u'A'.
        text += static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                      (static_cast<unsigned char>(data[i + 1]) << 8));
    }
    // Without the final zero, the quoted text would read back with a zero added, so such bytes are
    // written as hex(1) instead.
    if (text.back() != u'\0') {
        return std::nullopt;
    }
    text.pop_back();
    if (!Printable(text)) {
        return std::nullopt;
    }
    return text;
}

std::u16string HexDigits(std::uint32_t number, size_t width) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string digits;
    do {
        // Digits are put in front, lowest first. The loop runs at least once, so zero gives "0",
        // and it pads to the width: HexDigits(10, 2) is "0a".
        digits.insert(digits.begin(), kDigits[number % 16]);
        number /= 16;
    } while (number != 0 || digits.size() < width);
    return digits;
}

std::u16string HexPrefix(std::uint32_t type) {
    // Type 7 gives "hex(7):" and type 11 gives "hex(b):".
    return type == kBinary ? u"hex:" : u"hex(" + HexDigits(type, 1) + u"):";
}

// "xx,yy,..." after what the line already holds, folded before column 80.
std::u16string HexData(const std::string& data, size_t column) {
    std::u16string hex;
    for (size_t i = 0; i < data.size(); ++i) {
        hex += HexDigits(static_cast<unsigned char>(data[i]), 2);
        column += 2;
        if (i + 1 < data.size()) {
            hex += u',';
            ++column;
            // A continuation line starts with two spaces, which is why column is reset to 2. No
            // comma or fold follows the last byte.
            if (column >= kFoldColumn) {
                hex += u"\\\r\n  ";
                column = 2;
            }
        }
    }
    return hex;
}

std::u16string ValueLine(const RegistryValue& value) {
    std::u16string line = (value.name.empty() ? u"@" : Quoted(value.name)) + u"=";
    if (value.type == kText) {
        if (const std::optional<std::u16string> text = PlainText(value.data)) {
            return line + Quoted(*text) + u"\r\n";
        }
    }
    if (value.type == kNumber && value.data.size() == 4) {
        std::uint32_t number = 0;
        // The bytes are read from the last one down: 01 00 00 00 gives dword:00000001.
        for (size_t i = 4; i-- > 0;) {
            number = number << 8 | static_cast<unsigned char>(value.data[i]);
        }
        return line + u"dword:" + HexDigits(number, 8) + u"\r\n";
    }
    line += HexPrefix(value.type);
    // line.size() is the column where the hex starts, so the first fold counts the name and the
    // prefix.
    return line + HexData(value.data, line.size()) + u"\r\n";
}

} // namespace

std::optional<std::u16string> RegFileKeyBlock(const winapp2::RegistryPath& key,
                                              const std::vector<RegistryValue>& values) {
    if (!Printable(key.keyPath)) {
        return std::nullopt;
    }
    std::u16string block = u"[" + winapp2::LongRootName(key.root);
    if (!key.keyPath.empty()) {
        block += u"\\" + key.keyPath;
    }
    block += u"]\r\n";
    for (const RegistryValue& value : values) {
        if (!Printable(value.name)) {
            return std::nullopt;
        }
        block += ValueLine(value);
    }
    return block + u"\r\n";
}

} // namespace zc
