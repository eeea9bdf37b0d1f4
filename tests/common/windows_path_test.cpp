// Paths read as Windows resolves them: the form decides whether a path may be
// deleted at all, and the text is what the deletion then works on.
#include "common/windows_path.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

TEST(ReadWindowsPath, ResolvesEverySpellingOfADriveOrSharePath) {
    const struct {
        const char* in;
        const char* text;
        int partsBelowRoot;
    } cases[] = {
        {"C:\\", "C:\\", 0},
        {"c:/", "C:\\", 0},
        {"C:\\.", "C:\\", 0},
        {"C:\\\\", "C:\\", 0},
        {"C:\\x\\..", "C:\\", 0},
        {"C:\\..\\..\\x\\..", "C:\\", 0},
        {"C:\\ . ", "C:\\", 0},
        {"\\\\?\\C:\\", "C:\\", 0},
        {"\\\\?\\c:\\Temp\\", "C:\\Temp", 1},
        {"C:\\Temp", "C:\\Temp", 1},
        {"C:/Temp//x/", "C:\\Temp\\x", 2},
        {"C:\\Temp\\.\\x\\..\\y", "C:\\Temp\\y", 2},
        {"C:\\a.\\b", "C:\\a\\b", 2},
        {"C:\\a..\\b", "C:\\a..\\b", 2},
        {"C:\\a \\b", "C:\\a \\b", 2},
        {"C:\\a\\b.txt. . ", "C:\\a\\b.txt", 2},
        {"C:\\a\\*.", "C:\\a\\*.", 2},
        {"C:\\a\\*.log ", "C:\\a\\*.log", 2},
        {"C:\\My Files\\x", "C:\\My Files\\x", 2},
        // "\x95\x5C" is one double-byte character: its second byte is no separator.
        {"C:\\\x95\x5C\\x", "C:\\\x95\x5C\\x", 2},
        {"C:\\\x95\x5C", "C:\\\x95\x5C", 1},
        {"\\\\server\\share", "\\\\server\\share", 0},
        {"\\\\server\\share\\", "\\\\server\\share", 0},
        {"//server/share/x/..", "\\\\server\\share", 0},
        {"\\\\server\\share\\..\\..\\other", "\\\\server\\share\\other", 1},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\server\\share\\x", 1},
        {"\\\\?\\unc\\server\\share", "\\\\server\\share", 0},
    };
    for (const auto& c : cases) {
        const WindowsPath path = ReadWindowsPath(c.in);
        EXPECT_TRUE(path.IsFullyQualified()) << c.in;
        EXPECT_EQ(path.text, c.text) << c.in;
        EXPECT_EQ(path.partsBelowRoot, c.partsBelowRoot) << c.in;
        EXPECT_EQ(path.IsVolumeRoot(), c.partsBelowRoot == 0) << c.in;
    }
}

TEST(ReadWindowsPath, TellsPathsThatDependOnTheCurrentDirectory) {
    const struct {
        const char* in;
        PathForm form;
    } cases[] = {
        {"", PathForm::Empty},
        {"Temp\\x", PathForm::Relative},
        {".", PathForm::Relative},
        {" C:\\x", PathForm::Relative},
        {"\\", PathForm::RootRelative},
        {"\\Temp", PathForm::RootRelative},
        {"/Temp", PathForm::RootRelative},
        {"C:", PathForm::DriveRelative},
        {"C:Temp", PathForm::DriveRelative},
        {"C:..\\x", PathForm::DriveRelative},
        {"\\\\server", PathForm::Device},
        {"\\\\server\\", PathForm::Device},
        {"\\\\.\\C:\\x", PathForm::Device},
        {"\\\\?\\C:", PathForm::Device},
        {"\\\\?\\Volume{0}\\x", PathForm::Device},
        // Windows would take these literally: ".." as a name, "/" as no separator.
        {"\\\\?\\C:\\Temp\\..", PathForm::Device},
        {"\\\\?\\C:\\Temp\\.", PathForm::Device},
        {"\\\\?\\C:\\\\data", PathForm::Device},
        {"\\\\?\\C:\\data.", PathForm::Device},
        {"\\\\?\\C:/data", PathForm::Device},
        {"\\\\?\\UNC\\server\\share\\x\\..", PathForm::Device},
        {"\\\\..\\share", PathForm::Device},
        // Wildcards in a server or share name: "\\?\UNC\x" would read back as the server "x".
        {"\\\\?\\UNC\\?\\UNC\\server\\share\\x", PathForm::Device},
        {"\\\\s*\\share\\x", PathForm::Device},
        {"\\\\server\\sh?re\\x", PathForm::Device},
        {"1:\\x", PathForm::Relative},
        // Names no file may have, even where ".." would drop them.
        {"C:\\data\\a:b\\..", PathForm::Device},
        {"C:\\data\\a|b", PathForm::Device},
        {"C:\\data\\a\x01\\..", PathForm::Device},
        {"\\\\ser<ver\\share\\x", PathForm::Device},
        {"C:\\Windows\\\x81/..", PathForm::Device},
        {"C:\\data\\*.tmp\\..", PathForm::Device},
        {"C:\\da?a\\x", PathForm::Device},
        {"C:\\data\\\xDF\xFF\\..", PathForm::Device},
        // Final dots or blanks that only a separator keeps: read without it,
        // the name would be another one ("C:\\.. " is the root).
        {"C:\\.. \\", PathForm::Device},
        {"C:\\a..\\", PathForm::Device},
        {"C:\\Users\\tester\\. .\\", PathForm::Device},
        {"\\\\server\\share\\a \\", PathForm::Device},
        // ... or that a ".." after them leaves last.
        {"C:\\data. .\\x\\..", PathForm::Device},
        {"C:\\data..\\x\\..", PathForm::Device},
        {"C:\\data. .\\\xFF\xFF\xFF\xFF\xFF\\..", PathForm::Device},
    };
    for (const auto& c : cases) {
        const WindowsPath path = ReadWindowsPath(c.in);
        EXPECT_EQ(path.form, c.form) << c.in;
        EXPECT_FALSE(path.IsFullyQualified()) << c.in;
        EXPECT_EQ(path.text, c.in);
    }
}

TEST(ReadWindowsPath, APathWithAZeroByteIsNoPath) {
    // The wide file functions would see "C:\\Temp\\a" only.
    const std::string path("C:\\Temp\\a\0\\..\\b", 14);
    EXPECT_EQ(ReadWindowsPath(path).form, PathForm::Device);
}

// UTF-16 paths resolve as GBK ones do; the characters outside ASCII, also
// those whose code units hold the bytes of "\\", "/" or ".", come through as
// they were.
TEST(ReadWindowsPath, ReadsUtf16PathsTheSameWayAndKeepsEveryOtherCharacter) {
    const struct {
        std::u16string in;
        PathForm form;
        std::u16string text;
        int partsBelowRoot;
    } cases[] = {
        {u"C:\\\u00e9t\u00e9\\..\\x", PathForm::Drive, u"C:\\x", 1},
        {u"c:/\u00e9t\u00e9/./a.txt. ", PathForm::Drive, u"C:\\\u00e9t\u00e9\\a.txt", 2},
        {u"C:\\\u5c2e\u2f5c\u2e5c\\\U0001F600", PathForm::Drive, u"C:\\\u5c2e\u2f5c\u2e5c\\\U0001F600", 2},
        {u"C:\\\u00e9\\..\\..", PathForm::Drive, u"C:\\", 0},
        {u"\\\\?\\C:\\\u00e9t\u00e9", PathForm::Drive, u"C:\\\u00e9t\u00e9", 1},
        {u"\\\\srv\\\u00e9\\x\\..", PathForm::Share, u"\\\\srv\\\u00e9", 0},
        {u"\\\u00e9t\u00e9", PathForm::RootRelative, u"\\\u00e9t\u00e9", 0},
        {u"\u00e9t\u00e9\\x", PathForm::Relative, u"\u00e9t\u00e9\\x", 0},
        {u"C:\\a\u00e9|b", PathForm::Device, u"C:\\a\u00e9|b", 0},
        {u"C:\\*\u00e9\\x", PathForm::Device, u"C:\\*\u00e9\\x", 0},
    };
    for (const auto& c : cases) {
        const WideWindowsPath read = ReadWindowsPath(c.in);
        EXPECT_EQ(read.form, c.form);
        EXPECT_TRUE(read.text == c.text);
        EXPECT_EQ(read.partsBelowRoot, c.partsBelowRoot);
    }
}

TEST(ReadWindowsPath, AUtf16PathWithMoreCharactersOutsideAsciiThanItCanCarryIsNoPath) {
    const WideWindowsPath read = ReadWindowsPath(u"C:\\" + std::u16string(20000, u'\u00e9'));
    EXPECT_EQ(read.form, PathForm::Device);
    EXPECT_EQ(ReadWindowsPath(u"C:\\" + std::u16string(10000, u'\u00e9')).partsBelowRoot, 1);
}

TEST(ReadWindowsPath, NotesAFinalSeparator) {
    EXPECT_TRUE(ReadWindowsPath("C:\\a.txt\\").endsInSeparator);
    EXPECT_TRUE(ReadWindowsPath("C:\\a.txt/").endsInSeparator);
    EXPECT_FALSE(ReadWindowsPath("C:\\a.txt").endsInSeparator);
    EXPECT_FALSE(ReadWindowsPath("C:\\\x95\x5C").endsInSeparator);
}

} // namespace
} // namespace zc

namespace zc {
namespace {

// The quick test must never call a path resolved that reading would change.
TEST(IsResolvedDrivePath, AgreesWithReadingThePath) {
    const struct {
        const char* path;
        bool resolved;
    } cases[] = {
        {"C:\\", true},
        {"C:\\Temp", true},
        {"C:\\Temp\\", true},
        {"C:\\Temp\\a.log", true},
        {"C:\\My Files\\*.log", true},
        {"C:\\My Files\\*.log\\", true},
        {"C:\\*\\x", false},
        {"C:\\\x95\x5C\\x", true},
        {"C:\\\xD6\xD0\xCE\xC4", true},
        {"c:\\Temp", false},
        {"C:", false},
        {"C:Temp", false},
        {"C:/Temp", false},
        {"C:\\\\Temp", false},
        {"C:\\Temp\\\\", false},
        {"C:\\.\\Temp", false},
        {"C:\\Temp\\..", false},
        {"C:\\Temp.\\x", false},
        {"C:\\Temp \\x", false},
        {"C:\\a.txt.", false},
        {"C:\\a.txt ", false},
        {"C:\\*.", false},
        {"C:\\a:b", false},
        {"C:\\a\x01", false},
        {"C:\\\x81/..", false},
        {"C:\\a\x81", false},
        {"\\\\server\\share", false},
        {"\\\\?\\C:\\Temp", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsResolvedDrivePath(c.path), c.resolved) << c.path;
        if (c.resolved) {
            const WindowsPath read = ReadWindowsPath(c.path);
            EXPECT_EQ(read.text + (read.endsInSeparator && !read.IsVolumeRoot() ? "\\" : ""), c.path);
        }
    }
}

} // namespace
} // namespace zc
