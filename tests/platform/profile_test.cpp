// The INI store against a table of tricky files. The same table is checked
// against Windows' own profile functions when the ANSI code page is 936 (as on
// a Chinese Windows), and the store alone is checked again under code page
// 1252, where it must give the same results.
#include "platform/file_system.h"
#include "platform/profile.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zc {
namespace {

// One read from the table: the file's bytes, the names looked up, the fallback and the value that
// both the store and Windows must return.
struct ReadCase {
    const char* label;
    std::string file;
    std::string section;
    std::string key;
    std::string fallback;
    std::string expected;
};

// Longer than the 10240-byte read buffer, so the over-long case sees the cut.
const std::string kLongValue(12000, 'x');

// ASCII text in UTF-16 with its byte order mark, as Notepad saves "Unicode".
std::string Utf16WithMark(const std::string& ascii, bool bigEndian) {
    // The mark bytes are FF FE for little endian and FE FF for big endian.
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (const char c : ascii) {
        // Each ASCII byte gets a zero byte: 'k' becomes "k\0" little endian and "\0k" big endian.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// In the UTF-16 Chinese value case the two raw bytes form one little-endian code unit, and the
// line break is given with an explicit length of 4 because its null bytes would end a plain
// literal.
std::vector<ReadCase> ReadCases() {
    // The first of duplicate sections or keys wins and a key found only in a later duplicate
    // section is not seen; one balanced pair of quotes comes off while a lone or unbalanced quote
    // stays; an empty name after cleaning reads "" rather than the fallback; a 12000-byte value
    // comes back as 10239 bytes, the 10240-byte buffer less its terminating null.
    return {
        {"plain value", "[Basic]\r\nName=Chrome\r\n", "Basic", "Name", "", "Chrome"},
        {"section and key case", "[basic]\r\nNAME=x\r\n", "BASIC", "name", "", "x"},
        {"first of duplicate sections", "[A]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n", "A", "k", "", "1"},
        {"key only in a later duplicate section", "[A]\r\nk=1\r\n[A]\r\nj=3\r\n", "A", "j", "d", "d"},
        {"first of duplicate keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "", "1"},
        {"blanks around names and values", "  [A]  \r\n  k  =  v v  \r\n", "A", "k", "", "v v"},
        {"tabs around the value", "[A]\r\nk=\tv\t\r\n", "A", "k", "", "v"},
        {"double-quoted value", "[A]\r\nk=\"quoted\"\r\n", "A", "k", "", "quoted"},
        {"single-quoted value", "[A]\r\nk='a b'\r\n", "A", "k", "", "a b"},
        {"unbalanced quote", "[A]\r\nk=\"a\r\n", "A", "k", "", "\"a"},
        {"lone quote", "[A]\r\nk=\"\r\n", "A", "k", "", "\""},
        {"inner quotes kept", "[A]\r\nk=a\"b\"\r\n", "A", "k", "", "a\"b\""},
        {"blanks kept inside quotes", "[A]\r\nk=\"  v \"\r\n", "A", "k", "", "  v "},
        {"one pair of quotes taken off", "[A]\r\nk=\"\"q\"\"\r\n", "A", "k", "", "\"q\""},
        {"single quotes inside double quotes", "[A]\r\nk=\"'q'\"\r\n", "A", "k", "", "'q'"},
        {"no final line break", "[A]\r\nk=v", "A", "k", "", "v"},
        {"line feeds only", "[A]\nk=v\nj=w\n", "A", "j", "", "w"},
        {"value with equals sign", "[A]\r\nk=a=b\r\n", "A", "k", "", "a=b"},
        {"empty value", "[A]\r\nk=\r\n", "A", "k", "d", ""},
        {"key without equals sign", "[A]\r\nk\r\n", "A", "k", "d", "d"},
        {"over-long value cut at the buffer", "[A]\r\nk=" + kLongValue + "\r\n", "A", "k", "",
         std::string(10239, 'x')},
        {"leading control characters in names", "[A]\r\nk=v\r\n", "\t\x01 A", " \x02k", "", "v"},
        {"trailing blanks in names", "[A]\r\nk=v\r\n", "A  ", "k ", "", "v"},
        {"missing section gives the fallback", "[A]\r\nk=v\r\n", "B", "k", "fb", "fb"},
        {"missing key gives the fallback", "[A]\r\nk=v\r\n", "A", "x", "fb", "fb"},
        {"fallback loses trailing blanks", "[A]\r\n", "A", "x", "fb  ", "fb"},
        {"empty section name", "[A]\r\nk=v\r\n", "", "k", "fb", ""},
        {"empty key name", "[A]\r\nk=v\r\n", "A", " ", "fb", ""},
        {"key before any section is not found", "k=v\r\n[A]\r\n", "A", "k", "fb", "fb"},
        {"Chinese section, key and value", "[规则]\r\n名称=值\r\n", "规则", "名称", "", "值"},
        {"Chinese value with blanks", "[A]\r\nk= 中 文 \r\n", "A", "k", "", "中 文"},
        // The second bytes 0x41 ('A') and 0x61 ('a') belong to two different
        // characters, which must not match as upper and lower case.
        {"trail bytes are not letters", "[\x81\x41]\r\nk=v\r\n", "\x81\x61", "k", "fb", "fb"},
        {"same double-byte section", "[\x81\x41]\r\nk=v\r\n", "\x81\x41", "k", "fb", "v"},
        {"UTF-8 with byte order mark", "\xef\xbb\xbf[Command]\r\nLevel=3\r\n", "Command", "Level", "", "3"},
        {"UTF-8 Chinese with byte order mark",
         "\xef\xbb\xbf[\xe8\xa7\x84\xe5\x88\x99]\r\n\xe5\x90\x8d\xe7\xa7\xb0=\xe5\x80\xbc\r\n", "规则",
         "名称", "", "值"},
        {"UTF-16 little endian", Utf16WithMark("[Command]\r\nLevel=2\r\n", false), "Command", "Level", "",
         "2"},
        {"UTF-16 little endian Chinese value",
         Utf16WithMark("[A]\r\nk=", false) + "\x3c\x50" + std::string("\r\0\n\0", 4), "A", "k", "", "值"},
        {"UTF-16 big endian", Utf16WithMark("[Command]\r\nLevel=1\r\n", true), "Command", "Level", "", "1"},
        {"binary garbage around the value", "\x01\x02garbage\r\n[A]\r\nk=v\r\n\xff\xfe", "A", "k", "", "v"},
    };
}

// One write: the file before, the names and value written, the whole file expected after, and the
// value read back.
struct WriteCase {
    const char* label;
    std::string file; // empty: no file before the write
    std::string section;
    std::string key;
    std::string value;
    std::string expectedFile;
    std::string readBack;
};

std::vector<WriteCase> WriteCases() {
    // On a replace the names keep their spelling on disk even when looked up in another case; a
    // new key goes to the end of its section and a new section to the end of the file; leading
    // blanks of names and value go, while a value's trailing blank stays on disk but not in the
    // read.
    return {
        {"into a missing file", "", "Basic", "Name", "A", "[Basic]\r\nName=A\r\n", "A"},
        {"replace in place, names kept", "[A]\r\nk=1\r\nj=2\r\n", "a", "K", "9", "[A]\r\nk=9\r\nj=2\r\n",
         "9"},
        {"new key at the end of its section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n", "3"},
        {"new section at the end", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "2"},
        {"leading blanks of the value dropped", "", "A", "k", "  v ", "[A]\r\nk=v \r\n", "v"},
        {"leading blanks of names dropped", "", " A", "\tk", "v", "[A]\r\nk=v\r\n", "v"},
        {"Chinese names and value", "", "规则", "名称", "值", "[规则]\r\n名称=值\r\n", "值"},
        {"file without final line break", "[A]\r\nk=v", "A", "j", "w", "[A]\r\nk=v\r\nj=w\r\n", "w"},
    };
}

class ProfileTable : public ::testing::Test {
  protected:
    testing::TempFolder folder_;
    // Declared after folder_, so the folder exists when the path is built.
    std::string path_ = folder_ / "test.ini";
};

TEST_F(ProfileTable, StoreReadsEveryCaseOfTheTable) {
    for (const ReadCase& c : ReadCases()) {
        // Each case overwrites the file whole, so no case sees another's content.
        WriteFileBytes(path_, c.file);
        EXPECT_EQ(ReadIniValue(path_, c.section, c.key, c.fallback), c.expected) << c.label;
    }
}

TEST_F(ProfileTable, StoreWritesEveryCaseOfTheTable) {
    for (const WriteCase& c : WriteCases()) {
        // Deleting first lets an empty file field mean no file at all.
        DeleteOneFile(path_);
        if (!c.file.empty()) {
            WriteFileBytes(path_, c.file);
        }
        WriteIniValue(path_, c.section, c.key, c.value);
        EXPECT_EQ(ReadFileBytes(path_), c.expectedFile) << c.label;
        EXPECT_EQ(ReadIniValue(path_, c.section, c.key), c.readBack) << c.label;
    }
}

TEST_F(ProfileTable, ReadsSeeEveryChangeOfTheFile) {
    WriteFileBytes(path_, "[A]\r\nk=1\r\n");
    EXPECT_EQ(ReadIniValue(path_, "A", "k"), "1");
    WriteFileBytes(path_, "[A]\r\nk=2\r\n"); // same size, written behind the store's back
    // The size is unchanged, so the store must not take an unchanged size for an unchanged file.
    EXPECT_EQ(ReadIniValue(path_, "A", "k"), "2");
    WriteIniValue(path_, "A", "k", "3");
    EXPECT_EQ(ReadFileBytes(path_), "[A]\r\nk=3\r\n");
    DeleteOneFile(path_);
    EXPECT_EQ(ReadIniValue(path_, "A", "k", "gone"), "gone");
    // With the file gone, the write creates it holding only the new section.
    WriteIniValue(path_, "A", "j", "4");
    EXPECT_EQ(ReadFileBytes(path_), "[A]\r\nj=4\r\n");
}

TEST_F(ProfileTable, BatchWriteEqualsWritingOneAfterTheOther) {
    WriteFileBytes(path_, "[RUNI]\r\n5=old\r\n");
    // 0=A and 1=B are added after 5=old, the blank key cleans to empty and is skipped, and 0=C
    // then replaces A in place, so 0 stays before 1.
    WriteIniValues(path_, "RUNI", {{"0", "A"}, {"1", "B"}, {" ", "ignored"}, {"0", "C"}});
    EXPECT_EQ(ReadFileBytes(path_), "[RUNI]\r\n5=old\r\n0=C\r\n1=B\r\n");
}

TEST_F(ProfileTable, MissingFileGivesTheFallback) {
    EXPECT_EQ(ReadIniValue(folder_ / "absent.ini", "A", "k", "fb"), "fb");
    // A read never creates the file.
    EXPECT_FALSE(FileExists(folder_ / "absent.ini"));
}

bool AnsiCodePageIsChinese() {
    return GetACP() == 936;
}

// The store cleans names before it uses them (leading bytes up to the blank
// go, and an empty name reads nothing); the reference does the same before
// calling Windows.
std::string CleanName(const std::string& name) {
    // For example "\t\x01 A" becomes "A" and " " becomes "", since every byte up to and including
    // the blank is dropped.
    size_t start = 0;
    while (start < name.size() && static_cast<unsigned char>(name[start]) <= ' ') {
        ++start;
    }
    return name.substr(start);
}

std::string WindowsRead(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& fallback) {
    // An empty cleaned name gives "" rather than the fallback, as the table expects of the store.
    if (CleanName(section).empty() || CleanName(key).empty()) {
        return "";
    }
    // GetPrivateProfileStringA writes at most 10239 characters plus a null and returns the count
    // without the null, so the resize keeps exactly the value.
    std::string buffer(10240, '\0');
    const DWORD length = GetPrivateProfileStringA(CleanName(section).c_str(), CleanName(key).c_str(),
                                                  fallback.c_str(), buffer.data(), 10240, path.c_str());
    buffer.resize(length);
    return buffer;
}

TEST_F(ProfileTable, WindowsProfileFunctionsAgreeWithTheTable) {
    if (!AnsiCodePageIsChinese()) {
        GTEST_SKIP() << "Windows' profile functions handle GBK only under the ANSI code page 936";
    }
    for (const ReadCase& c : ReadCases()) {
        WriteFileBytes(path_, c.file);
        EXPECT_EQ(WindowsRead(path_, c.section, c.key, c.fallback), c.expected) << c.label;
    }
    for (const WriteCase& c : WriteCases()) {
        DeleteOneFile(path_);
        if (!c.file.empty()) {
            WriteFileBytes(path_, c.file);
        }
        // Names are cleaned the way the store cleans them, so both sides work with the same names.
        WritePrivateProfileStringA(CleanName(c.section).c_str(), CleanName(c.key).c_str(), c.value.c_str(),
                                   path_.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()); // flush the cache
        // Windows must write exactly the bytes the store writes for the same case.
        EXPECT_EQ(ReadFileBytes(path_), c.expectedFile) << c.label;
        EXPECT_EQ(WindowsRead(path_, c.section, c.key, ""), c.readBack) << c.label;
    }
}

// The test is registered once per code page; this proves which one it ran under.
TEST(ProfileCodePage, RunsUnderTheConfiguredAnsiCodePage) {
    const char* language = std::getenv("LANG");
    if (language == nullptr) {
        GTEST_SKIP() << "LANG is not set for this run";
    }
    // A LANG starting with zh_CN means code page 936 and any other means 1252; rfind from position
    // 0 tests only for that prefix.
    EXPECT_EQ(GetACP(), std::string(language).rfind("zh_CN", 0) == 0 ? 936u : 1252u) << language;
}

} // namespace
} // namespace zc
