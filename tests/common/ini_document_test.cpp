// Behaviour of the in-memory INI document that the file-level table does not
// reach: what a write keeps of a file's other lines.
#include "common/ini_document.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// Parse, then Set, then Serialize, keeps a line before any section and the ";note" comment, but
// drops every blank line. The new key goes after the section's last line, and every line ends in
// CRLF.
TEST(IniDocument, WriteKeepsLinesBeforeTheFirstSectionAndDropsBlankLines) {
    IniDocument doc = IniDocument::Parse("loose=1\r\n\r\n[A]\r\n\r\n;note\r\nk=v\r\n");
    doc.Set("A", "j", "w");
    EXPECT_EQ(doc.Serialize(), "loose=1\r\n[A]\r\n;note\r\nk=v\r\nj=w\r\n");
}

// An empty section name or a key made only of spaces makes Set a no-op, so the serialized text
// matches the parsed input.
TEST(IniDocument, WritesWithEmptyNamesAreIgnored) {
    IniDocument doc = IniDocument::Parse("[A]\r\nk=v\r\n");
    doc.Set("", "k", "x");
    doc.Set("A", "  ", "x");
    EXPECT_EQ(doc.Serialize(), "[A]\r\nk=v\r\n");
}

// The "[]" header must survive serialization. Otherwise b=2 would fall under [x] on the next
// parse, and Get would return b instead of the "none" default it returns for a missing key.
TEST(IniDocument, WriteKeepsAnEmptySectionHeaderSoItsKeysStayOutOfTheSectionAbove) {
    IniDocument doc = IniDocument::Parse("[x]\r\na=1\r\n[]\r\nb=2\r\n");
    doc.Set("x", "a", "3");
    EXPECT_EQ(doc.Serialize(), "[x]\r\na=3\r\n[]\r\nb=2\r\n");
    EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Get("x", "b", "none"), "none");
}

// The s suffix makes the literal a std::string whose length includes the embedded zero bytes.
// Without it the text would end at the first NUL. A value is read only up to its zero byte, so an
// opening quote with no closing quote stays in the value.
TEST(IniDocument, ReadValueEndsAtAZeroByte) {
    using namespace std::string_literals;
    const IniDocument doc = IniDocument::Parse("[A]\r\nk=C:\\a\0\\b\r\nq=\"x\0\"\r\n"s);
    EXPECT_EQ(doc.Get("A", "k"), "C:\\a");
    EXPECT_EQ(doc.Get("A", "q"), "\"x");
}

// The section name runs from the first '[' to the last ']' on the line, which gives "a]b".
TEST(IniDocument, HeaderEndsAtItsLastClosingBracket) {
    const IniDocument doc = IniDocument::Parse("[a]b]\r\nk=v\r\n[open\r\nj=w\r\n");
    EXPECT_EQ(doc.Get("a]b", "k"), "v");
    // A line "[open" without a closing bracket is an ordinary line of [a]b].
    EXPECT_EQ(doc.Get("a]b", "j"), "w");
}

// A header counts only when it is a whole line, which may be indented ("  [C]  "). A "[A]" or
// "[B]" inside a value is not a header, and neither is "[open". Removal covers the header and its
// lines up to the next header, or to the end of the text. Only the first of two equal headers
// goes, names match byte for byte with case kept, and LF-only text works the same way.
TEST(IniDocument, SectionCutRemovesOnlyTheHeaderLineAndItsLines) {
    const std::string rules = "[A]\r\nType=Program\r\nLoadPass=x[B]y\r\n[B]\r\nType=Program\r\n"
                              "LoadPass=[A]\r\n  [C]  \r\nType=System\r\n";
    const struct {
        const char* what;
        std::string text;
        std::string section;
        std::string expected;
    } cases[] = {
        {"a password holding another header ends no section", rules, "A",
         "[B]\r\nType=Program\r\nLoadPass=[A]\r\n  [C]  \r\nType=System\r\n"},
        {"a header inside a value is not the section", rules, "B",
         "[A]\r\nType=Program\r\nLoadPass=x[B]y\r\n  [C]  \r\nType=System\r\n"},
        {"indented last header", rules, "C",
         "[A]\r\nType=Program\r\nLoadPass=x[B]y\r\n[B]\r\nType=Program\r\n"
         "LoadPass=[A]\r\n"},
        {"only a value names it", "[A]\r\nLoadPass=[Z]\r\n", "Z", "[A]\r\nLoadPass=[Z]\r\n"},
        {"a line starting with a bracket but not closed is no header", "[A]\r\nk=1\r\n[open\r\n[B]\r\n", "A",
         "[B]\r\n"},
        {"first of two equal headers", "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "[A]\r\nk=2\r\n"},
        {"names match byte-exact", "[A]\r\nk=1\r\n", "a", "[A]\r\nk=1\r\n"},
        {"line feeds only", "[A]\nk=1\n[B]\nk=2", "A", "[B]\nk=2"},
        {"Chinese name", "[\xb9\xe6\xd4\xf2]\r\nk=1\r\n[B]\r\n", "\xb9\xe6\xd4\xf2", "[B]\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutIniSection(c.text, c.section), c.expected) << c.what;
    }
}

// The table marks which values ValueThatReadsBackWhole must change: those with whitespace at
// either end and those wrapped in a matching pair of quotes. Unmatched or lone quote marks are
// left alone. For every value, storing the result and reading it back after a full serialize and
// parse must give the original exactly.
TEST(IniDocument, ValuesWrittenInTheirWholeFormReadBackExactly) {
    const struct {
        const char* value;
        bool keptAsItIs;
    } cases[] = {
        {"plain secret", true}, {"a\"b'c", true},  {"\"open", true},    {"close'", true},
        {" lead", false},       {"trail ", false}, {"\tboth\t", false}, {"\"quoted\"", false},
        {"'single'", false},    {"\"", true},      {"''", false},       {" \" both \" ", false},
    };
    for (const auto& c : cases) {
        const std::string stored = ValueThatReadsBackWhole(c.value);
        EXPECT_EQ(stored == c.value, c.keptAsItIs) << c.value;
        IniDocument doc = IniDocument::Parse("[Chrome]\r\nType=Program\r\n");
        doc.Set("Chrome", "LoadPass", stored);
        EXPECT_EQ(IniDocument::Parse(doc.Serialize()).Get("Chrome", "LoadPass"), c.value) << c.value;
    }
}

// Folding walks the text by characters. Trail bytes such as 0x41 after 0x81 are compared exactly
// even though they look like ASCII letters, and double-byte letters are never folded.
TEST(IniDocument, CaseFoldingCoversAsciiLettersOnly) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Basic", "bASIC", true},         {"Basic", "Basics", false},
        {"\xa3\xc1", "\xa3\xe1", false}, // full-width A and a are different characters
        {"\x81\x41", "\x81\x61", false}, // trail bytes that look like letters
        {"x\x81\x41", "X\x81\x41", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

} // namespace
} // namespace zc
