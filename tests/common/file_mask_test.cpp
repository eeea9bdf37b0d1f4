// Long names against masks by the directory search's wildcard rules: what RML
// lets go after the search, which also matches short names, found a file.
#include "common/file_mask.h"
#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

TEST(FileMask, MatchesLongNamesAsTheDirectorySearchDoes) {
    const struct {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "a.txt", true},
        {"*.*", "noext", true},
        {"*.*", ".hidden", true},
        {"*", "x.y.z", true},
        {"*.log", "a.log", true},
        {"*.log", "B.LOG", true},
        {"*.LOG", "b.log", true},
        {"*.log", "a.log.txt", false},
        {"*.log", "a.logs", false},
        {"*.doc", "report.docx", false},
        {"*.doc", "report.doc", true},
        {"*.htm", "page.html", false},
        {"*.tmp", "x.tmp.bak", false},
        {"*.", "noext", true},
        {"*.", "a.txt", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"a?.txt", "ab.txt", true},
        {"a?.txt", "a.txt", true},
        {"a?.txt", "abc.txt", false},
        {"x.*", "x", true},
        {"x.*", "x.y.z", true},
        {"*.z", "x.y.z", true},
        {"*y*", "x.y.z", true},
        {"file?.tmp", "file1.tmp", true},
        {"\xD6\xD0*", "\xD6\xD0\xCE\xC4.txt", true},
        // A double-byte character is one character for "?", and its second byte never matches alone.
        {"?.txt", "\xD6\xD0.txt", true},
        {"*\x5C*", "\x95\x5C.txt", false},
        {"\xB1\x5C.txt", "\xB1\x5C.TXT", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.mask << " " << c.name;
    }
}

// A mask names a file by its extension or whole name, not by wildcards alone.
TEST(FileMask, NamesAFileByItsExtensionOrWholeName) {
    const struct {
        std::u16string mask;
        std::u16string name;
        bool names;
    } cases[] = {
        {u"*.jpg", u"photo.JPG", true},
        {u"Screenshot*.png", u"Screenshot 2026.png", true},
        {u"合同.docx", u"合同.docx", true},
        {u"Msg3.0.db", u"Msg3.0.db", true},
        {u"README", u"README", true},
        {u"*.tar.gz", u"backup.tar.gz", true},
        // Only wildcards, or wildcards in the extension: everything or a family of types.
        {u"*", u"photo.jpg", false},
        {u"*.*", u"photo.jpg", false},
        {u"*.?*", u"photo.jpg", false},
        {u"*.jp?", u"photo.jpg", false},
        {u"*.*g", u"photo.jpg", false},
        {u"photo*", u"photo.jpg", false},
        {u"*.", u"README", false},
        // An extension named that is not the file's is no naming of it.
        {u"*.jpg*", u"photo.jpg", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileMask(c.mask).NamesFile(c.name), c.names)
            << Utf16ToUtf8(c.mask) << " / " << Utf16ToUtf8(c.name);
        // Each mask of the table that names no file there names none at all.
        EXPECT_EQ(FileMask(c.mask).NamesNoFile(), !c.names)
            << Utf16ToUtf8(c.mask) << " / " << Utf16ToUtf8(c.name);
    }
}

} // namespace
} // namespace zc
