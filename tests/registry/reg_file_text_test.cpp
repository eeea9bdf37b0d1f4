// The .reg text of keys and values: every type in the form that gives its
// bytes back, names escaped, long data folded, and the names no .reg file
// can carry refused.
#include "cleaner/engine/reg_file_text.h"
#include "tests/registry/memory_registry.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using winapp2::RegistryPath;
using winapp2::RegistryRoot;

// The key that every value-line case is written under; ValueLine finds the end of its header line
// by the first "]\r\n".
const RegistryPath kKey{RegistryRoot::CurrentUser, u"Software\\Vendor\\App"};

// Narrows UTF-16 text to bytes so the expected lines can be plain string literals; any unit at or
// above 0x80 becomes '?', so a non-ASCII character could never match an expected line.
std::string Ascii(const std::u16string& text) {
    std::string ascii;
    for (const char16_t c : text) {
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return ascii;
}

// The one value line of the block, without its line end.
std::string ValueLine(const RegistryValue& value) {
    // An empty optional means the block was refused; returning "(none)" makes a refused case fail
    // with readable text instead of throwing.
    const std::optional<std::u16string> block = RegFileKeyBlock(kKey, {value});
    if (!block) {
        return "(none)";
    }
    const std::string text = Ascii(*block);
    // Skips the header and its line end. For @="x" the block is the header, "\r\n", "@=\"x\"",
    // "\r\n", then the blank line's "\r\n", so cutting 4 more characters drops both line ends.
    const size_t start = text.find("]\r\n") + 3;
    return text.substr(start, text.size() - start - 4);
}

// Builds raw data from small ints; each one is narrowed to a char, so 0xff becomes the byte 0xff.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string data;
    for (const int byte : bytes) {
        data += static_cast<char>(byte);
    }
    return data;
}

// One expectation: what names the case in a failure message, and line is the exact value line
// without its line end.
struct LineCase {
    const char* what;
    RegistryValue value;
    const char* line;
};

// A REG_SZ (type 1) value is written as quoted text only when its bytes are exactly the text plus
// one ending zero with no zero or line break inside; otherwise it falls back to hex(1). Type 4
// with four bytes is a little-endian dword: 2a 01 00 80 gives 8000012a. With any other length it
// becomes hex(4). Type 3 is plain hex:, and other types use hex(n) with n in lowercase hex, so 11
// gives b. An empty name is written @, while a name that is "@" stays quoted.
TEST(RegFileTextTest, WritesEachTypeSoThatItsBytesComeBack) {
    const LineCase cases[] = {
        {"text", {u"Path", 1, TextBytes(u"C:\\Users\\a \"b\"")}, R"("Path"="C:\\Users\\a \"b\"")"},
        {"default value", {u"", 1, TextBytes(u"x")}, R"(@="x")"},
        {"empty text", {u"Empty", 1, TextBytes(u"")}, R"("Empty"="")"},
        {"name with escapes", {u"a\\\"b", 1, TextBytes(u"x")}, R"("a\\\"b"="x")"},
        {"a name that is an at sign", {u"@", 1, TextBytes(u"x")}, R"("@"="x")"},
        {"text without its zero", {u"T", 1, Bytes({0x41, 0})}, R"("T"=hex(1):41,00)"},
        {"text with a zero inside",
         {u"T", 1, Bytes({0x41, 0, 0, 0, 0x42, 0, 0, 0})},
         R"("T"=hex(1):41,00,00,00,42,00,00,00)"},
        {"text with a line break",
         {u"T", 1, TextBytes(u"a\r\nb")},
         R"("T"=hex(1):61,00,0d,00,0a,00,62,00,00,00)"},
        {"text of odd length", {u"T", 1, Bytes({0x41, 0, 0})}, R"("T"=hex(1):41,00,00)"},
        {"number", {u"N", 4, Bytes({0x2a, 0x01, 0, 0x80})}, R"("N"=dword:8000012a)"},
        {"number of three bytes", {u"N", 4, Bytes({1, 2, 3})}, R"("N"=hex(4):01,02,03)"},
        {"binary", {u"B", 3, Bytes({0, 0x7f, 0xff})}, R"("B"=hex:00,7f,ff)"},
        {"empty binary", {u"B", 3, ""}, R"("B"=hex:)"},
        {"expandable text", {u"E", 2, TextBytes(u"%A%")}, R"("E"=hex(2):25,00,41,00,25,00,00,00)"},
        {"several texts", {u"M", 7, Bytes({0x61, 0, 0, 0, 0, 0})}, R"("M"=hex(7):61,00,00,00,00,00)"},
        {"big number", {u"Q", 11, Bytes({1, 0, 0, 0, 0, 0, 0, 2})}, R"("Q"=hex(b):01,00,00,00,00,00,00,02)"},
        {"no type", {u"Z", 0, Bytes({5})}, R"("Z"=hex(0):05)"},
        {"big-endian number", {u"Z", 5, Bytes({0, 0, 0, 1})}, R"("Z"=hex(5):00,00,00,01)"},
        {"resource list", {u"Z", 8, Bytes({9})}, R"("Z"=hex(8):09)"},
        {"a type of its own", {u"Z", 0x12345, Bytes({9})}, R"("Z"=hex(12345):09)"},
    };
    // The case label is streamed into the failure so that a wrong line names its case.
    for (const LineCase& test : cases) {
        EXPECT_EQ(ValueLine(test.value), test.line) << test.what;
    }
}

TEST(RegFileTextTest, NamesTheKeyWithItsLongRootAndEndsTheBlockWithABlankLine) {
    const struct {
        RegistryRoot root;
        const char* header;
    } roots[] = {
        {RegistryRoot::CurrentUser, "[HKEY_CURRENT_USER\\A\\B]"},
        {RegistryRoot::LocalMachine, "[HKEY_LOCAL_MACHINE\\A\\B]"},
        {RegistryRoot::Users, "[HKEY_USERS\\A\\B]"},
        {RegistryRoot::ClassesRoot, "[HKEY_CLASSES_ROOT\\A\\B]"},
        {RegistryRoot::CurrentConfig, "[HKEY_CURRENT_CONFIG\\A\\B]"},
    };
    // With no values, a block is the header line followed at once by the blank line; .value()
    // throws if the block was refused.
    for (const auto& test : roots) {
        EXPECT_EQ(Ascii(RegFileKeyBlock({test.root, u"A\\B"}, {}).value()),
                  std::string(test.header) + "\r\n\r\n");
    }
    // Values keep their given order. The dword bytes 02 00 00 00 are padded to eight digits,
    // giving 00000002.
    EXPECT_EQ(
        Ascii(RegFileKeyBlock(kKey, {{u"A", 1, TextBytes(u"1")}, {u"B", 4, Bytes({2, 0, 0, 0})}}).value()),
        "[HKEY_CURRENT_USER\\Software\\Vendor\\App]\r\n\"A\"=\"1\"\r\n\"B\"=dword:00000002\r\n\r\n");
    // The file header already ends with its own blank line, so key blocks can be appended straight
    // after it.
    EXPECT_EQ(std::u16string(kRegFileHeader), u"Windows Registry Editor Version 5.00\r\n\r\n");
}

// The 300 bytes need about 900 characters of hex, so they must spread over several lines.
TEST(RegFileTextTest, FoldsLongDataIntoLinesOfAtMostEightyColumns) {
    std::string data;
    for (int i = 0; i < 300; ++i) {
        // For i from 256 the cast keeps only the low byte, which is why the expected digits use i
        // & 0xFF.
        data += static_cast<char>(i);
    }
    const std::string text = Ascii(RegFileKeyBlock(kKey, {{u"Blob", 3, data}}).value());
    std::vector<std::string> lines;
    // Splits on CRLF: lines[0] is the header and the last entry is the closing blank line.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "");
    std::string joined;
    // Checks only the data lines, which lie between the header and the blank line.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), 80u) << line;
        // Each continuation line is indented by two spaces.
        if (i > 1) {
            EXPECT_EQ(line.substr(0, 2), "  ") << line;
        }
        // Every data line except the last one ends with a backslash.
        const bool last = i + 2 == lines.size();
        EXPECT_EQ(line.back() == '\\', !last) << line;
        // Strips each line's indent and trailing backslash, so that joined must equal the unfolded
        // line; folding may neither drop nor add a character.
        joined += line.substr(i > 1 ? 2 : 0, line.size() - (i > 1 ? 2 : 0) - (last ? 0 : 1));
    }
    std::string expected = "\"Blob\"=hex:";
    for (int i = 0; i < 300; ++i) {
        static const char kDigits[] = "0123456789abcdef";
        expected += std::string{kDigits[(i & 0xFF) >> 4], kDigits[i & 0xF]} + (i + 1 < 300 ? "," : "");
    }
    EXPECT_EQ(joined, expected);
}

// A line break or a zero in a value name, or a line break in the key path, makes the block
// refused. Brackets and spaces in a key path are still accepted.
TEST(RegFileTextTest, RefusesNamesThatWouldNotReadBack) {
    EXPECT_FALSE(RegFileKeyBlock(kKey, {{u"a\r\nb", 1, TextBytes(u"x")}}));
    // The length 3 is needed, because building from the pointer alone would stop at the zero.
    EXPECT_FALSE(RegFileKeyBlock(kKey, {{std::u16string(u"a\0b", 3), 1, TextBytes(u"x")}}));
    EXPECT_FALSE(RegFileKeyBlock({RegistryRoot::CurrentUser, u"Software\\Vendor\nApp"}, {}));
    EXPECT_TRUE(RegFileKeyBlock({RegistryRoot::CurrentUser, u"Software\\Vendor [1]\\App"}, {}));
}

} // namespace
} // namespace zc
