// UTF-8 bytes read as UTF-16 text: every malformed byte is one replacement
// character and is reported, well-formed text goes there and back unchanged.
#include "common/utf8_text.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

TEST(Utf8Text, DecodesWellFormedText) {
    const struct {
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {"", u""},
        {"Cache", u"Cache"},
        {"B\xC3\xA9la", u"B\u00e9la"},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4e2d\u6587"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xEF\xBF\xBD", u"\ufffd"}, // a replacement character in the file is no fault
    };
    for (const auto& c : cases) {
        bool wellFormed = false;
        EXPECT_EQ(Utf8ToUtf16(c.bytes, wellFormed), c.text) << c.bytes;
        EXPECT_TRUE(wellFormed) << c.bytes;
        EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
    }
}

TEST(Utf8Text, ReplacesEachMalformedByte) {
    const struct {
        std::string bytes;
        const char16_t* text;
    } cases[] = {
        {"a\x80z", u"a\ufffdz"},                           // a stray continuation byte
        {"\xC3", u"\ufffd"},                               // cut at the end
        {"\xC3z", u"\ufffdz"},                             // cut before an ASCII letter
        {"\xC0\xAF", u"\ufffd\ufffd"},                     // overlong "/"
        {"\xED\xA0\x80", u"\ufffd\ufffd\ufffd"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"}, // above U+10FFFF
        {"\xFF", u"\ufffd"},
    };
    for (const auto& c : cases) {
        bool wellFormed = true;
        EXPECT_EQ(Utf8ToUtf16(c.bytes, wellFormed), c.text) << c.bytes;
        EXPECT_FALSE(wellFormed) << c.bytes;
    }
}

TEST(Utf8Text, KeepsZeroBytes) {
    bool wellFormed = false;
    EXPECT_EQ(Utf8ToUtf16(std::string("a\0b", 3), wellFormed), std::u16string(u"a\0b", 3));
    EXPECT_TRUE(wellFormed);
}

TEST(Utf8Text, WritesALoneSurrogateAsReplacement) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD"
                                                                       "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

} // namespace
} // namespace zc
