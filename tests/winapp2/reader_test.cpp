// Reading whole Winapp2 files: entries and their keys, the faults that are
// findings (never fatal, never dropping a good key) and the files that are
// not Winapp2 at all.
#include "common/winapp2/reader.h"
#include "tests/winapp2/finding_printer.h"

#include <gtest/gtest.h>

namespace zc::winapp2 {
namespace {

// Keeps only the problem kinds, in report order, for tests where entry names and lines don't
// matter.
std::vector<Problem> ProblemsOf(const Library& library) {
    std::vector<Problem> problems;
    for (const Finding& finding : library.findings) {
        problems.push_back(finding.problem);
    }
    return problems;
}

std::vector<std::string> LabelsOf(const std::vector<FileKey>& keys) {
    std::vector<std::string> labels;
    for (const FileKey& key : keys) {
        labels.push_back(key.label);
    }
    return labels;
}

// The same lines are read with and without a UTF-8 byte order mark, with LF and CRLF endings, and
// with and without a final line end. All eight variants must give the same library with no
// findings.
TEST(Winapp2Reader, ReadsEveryShapeOfTheFileAlike) {
    const std::string lines[] = {"; a comment",
                                 "[B\xC3\xA9la Cache *]",
                                 "LangSecRef=3021",
                                 "FileKey1=%LocalAppData%\\B\xC3\xA9la|*.log",
                                 "",
                                 "[Second *]",
                                 "Section=Games",
                                 "  RegKey1 = HKCU\\Software\\Second  "};
    for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
        for (const std::string end : {"\n", "\r\n"}) {
            std::string text = bom;
            for (const std::string& line : lines) {
                text += line + end;
            }
            for (const bool finalLineEnd : {true, false}) {
                const Library library =
                    ReadWinapp2(finalLineEnd ? text : text.substr(0, text.size() - end.size()));
                ASSERT_EQ(library.status, ReadStatus::Read);
                EXPECT_TRUE(library.findings.empty());
                ASSERT_EQ(library.entries.size(), 2u);
                EXPECT_EQ(library.entries[0].name, u"B\u00e9la Cache *");
                EXPECT_EQ(library.entries[0].line, 2);
                ASSERT_EQ(library.entries[0].fileKeys.size(), 1u);
                EXPECT_EQ(library.entries[0].fileKeys[0].path, u"%LocalAppData%\\B\u00e9la");
                EXPECT_EQ(library.entries[1].category.section, u"Games");
                ASSERT_EQ(library.entries[1].regKeys.size(), 1u);
                // The spaces around "RegKey1" and its value were trimmed to give this key path.
                EXPECT_EQ(library.entries[1].regKeys[0].key.keyPath, u"Software\\Second");
            }
        }
    }
}

TEST(Winapp2Reader, ReadsEveryKindOfKey) {
    const Library library =
        ReadWinapp2("[Google Chrome Cache *]\n"
                    "LangSecRef=3029\n"
                    "Warning=Closes your tabs.\n"
                    "DetectOS=6.1|\n"
                    "SpecialDetect=DET_CHROME\n"
                    "Detect=HKCU\\Software\\Google\\Chrome\n"
                    "DetectFile1=%LocalAppData%\\Google\\Chrome\n"
                    "DetectFile2=%ProgramFiles%\\Google\\Chrome\\\n"
                    "Default=True\n"
                    "FileKey1=%LocalAppData%\\Google\\Chrome\\User Data\\*\\Cache|*.*|REMOVESELF\n"
                    "FileKey2=%LocalAppData%\\Google\\Chrome|*.log;LOCK\n"
                    "RegKey1=HKCU\\Software\\Google\\Chrome\\Recent|Last\n"
                    "ExcludeKey1=FILE|%LocalAppData%\\Google\\Chrome\\|Local State\n"
                    "ExcludeKey2=REG|HKCU\\Software\\Google\\Chrome\\Recent\\Keep\n");
    ASSERT_EQ(library.entries.size(), 1u);
    EXPECT_TRUE(library.findings.empty());
    const Entry& entry = library.entries[0];
    // LangSecRef 3029 is reported by CategoryName as Google Chrome.
    EXPECT_EQ(CategoryName(entry.category), u"Google Chrome");
    EXPECT_EQ(entry.warning, u"Closes your tabs.");
    ASSERT_TRUE(entry.detectOs.has_value());
    EXPECT_TRUE(entry.detectOs->lowest.has_value());
    // "DetectOS=6.1|" sets only the lower bound.
    EXPECT_FALSE(entry.detectOs->highest.has_value());
    EXPECT_EQ(entry.specialDetects, std::vector<std::u16string>{u"DET_CHROME"});
    ASSERT_EQ(entry.detects.size(), 1u);
    EXPECT_EQ(entry.detects[0].label, "Detect");
    EXPECT_EQ(entry.detects[0].key, (RegistryPath{RegistryRoot::CurrentUser, u"Software\\Google\\Chrome"}));
    ASSERT_EQ(entry.detectFiles.size(), 2u);
    EXPECT_EQ(entry.detectFiles[1].label, "DetectFile2");
    EXPECT_EQ(entry.detectFiles[1].line, 8);
    EXPECT_EQ(entry.detectFiles[1].path, u"%ProgramFiles%\\Google\\Chrome\\");
    ASSERT_EQ(entry.fileKeys.size(), 2u);
    EXPECT_EQ(entry.fileKeys[0].flag, FileKeyFlag::RemoveSelf);
    EXPECT_EQ(entry.fileKeys[1].label, "FileKey2");
    EXPECT_EQ(entry.fileKeys[1].line, 11);
    EXPECT_EQ(entry.fileKeys[1].masks, (std::vector<std::u16string>{u"*.log", u"LOCK"}));
    ASSERT_EQ(entry.regKeys.size(), 1u);
    EXPECT_EQ(entry.regKeys[0].label, "RegKey1");
    EXPECT_EQ(entry.regKeys[0].valueName, u"Last");
    ASSERT_EQ(entry.excludeKeys.size(), 2u);
    EXPECT_EQ(entry.excludeKeys[0].names, std::vector<std::u16string>{u"Local State"});
    EXPECT_EQ(entry.excludeKeys[1].kind, ExcludeKind::Registry);
    // Both ExcludeKeys were readable, so no exclusion was lost.
    EXPECT_FALSE(entry.lostExclusion);
}

TEST(Winapp2Reader, ReportsAMalformedKeyAndKeepsTheRestOfItsEntry) {
    const struct {
        const char* line;
        const char16_t* key;
        Problem problem;
    } cases[] = {
        {"FileKey2=%AppData%\\X", u"FileKey2", Problem::MissingMasks},
        {"FileKey2=%AppData%\\X|*.log|DELETE", u"FileKey2", Problem::UnknownFlag},
        {"FileKey2=%AppData%\\..\\X|*.log", u"FileKey2", Problem::DotPart},
        {"FileKey2=", u"FileKey2", Problem::EmptyValue},
        {"RegKey1=HKXX\\Software", u"RegKey1", Problem::UnknownRoot},
        {"RegKey1=HKCU\\Software\\A|", u"RegKey1", Problem::EmptyValueName},
        {"Detect=Software\\A", u"Detect", Problem::UnknownRoot},
        {"DetectOS=seven", u"DetectOS", Problem::BadVersionRange},
        {"LangSecRef=3022", u"LangSecRef", Problem::RepeatedKey},
        {"Warning=", u"Warning", Problem::EmptyValue},
        {"Bogus=1", u"Bogus", Problem::UnknownKey},
        {"LangSecRef2=3021", u"LangSecRef2", Problem::UnknownKey},
        {"DetectOS1=6.1", u"DetectOS1", Problem::UnknownKey},
        {"filekey2=%AppData%\\Y|*.log", u"filekey2", Problem::KeyCase},
        {"no key here", u"", Problem::LineWithoutKey},
        {"=value", u"", Problem::LineWithoutKey},
    };
    for (const auto& c : cases) {
        const Library library =
            ReadWinapp2(std::string("[E *]\nLangSecRef=3021\nFileKey1=%AppData%\\A|*.log\n") + c.line + "\n");
        ASSERT_EQ(library.entries.size(), 1u) << c.line;
        EXPECT_EQ(library.entries[0].fileKeys[0].path, u"%AppData%\\A") << c.line;
        EXPECT_EQ(library.entries[0].category.langSecRef, 3021) << c.line;
        // The fields are entry name, key, line, problem and a last text that is empty here; the
        // numbering test shows it carrying the label that was due.
        EXPECT_EQ(library.findings, (std::vector<Finding>{{u"E *", c.key, 4, c.problem, {}}})) << c.line;
    }
}

// Each wrong-case name gives KeyCase yet still takes effect, and the label is stored as FileKey7.
// FileKey7 as the first FileKey is also NumberOutOfOrder.
TEST(Winapp2Reader, KeyNamesIgnoreCaseAndLabelsAreSpeltAsKnown) {
    const Library library = ReadWinapp2("[E *]\nlangsecref=3021\nFILEKEY7=%AppData%\\A|*.log\n");
    ASSERT_EQ(library.entries.size(), 1u);
    EXPECT_EQ(library.entries[0].category.langSecRef, 3021);
    EXPECT_EQ(LabelsOf(library.entries[0].fileKeys), std::vector<std::string>{"FileKey7"});
    EXPECT_EQ(ProblemsOf(library),
              (std::vector<Problem>{Problem::KeyCase, Problem::KeyCase, Problem::NumberOutOfOrder}));
}

// Every key is kept in file order whatever its numbering fault. A gap or repeat names the label
// that was due: FileKey4 after FileKey2 expects FileKey3, and a second FileKey5 expects FileKey6.
// An unnumbered FileKey among numbered ones, and each of two Detect lines, gives MissingNumber. A
// lone DetectFile passes, and RegKey2 as the first RegKey expects RegKey1.
TEST(Winapp2Reader, NumberingFaultsAreFindingsAndNoKeyIsDropped) {
    const Library library = ReadWinapp2("[E *]\nLangSecRef=3021\n"
                                        "FileKey1=%AppData%\\A|a\n"
                                        "FileKey2=%AppData%\\A|b\n"
                                        "FileKey4=%AppData%\\A|d\n"
                                        "FileKey5=%AppData%\\A|e\n"
                                        "FileKey5=%AppData%\\A|f\n"
                                        "FileKey=%AppData%\\A|g\n"
                                        "Detect=HKCU\\Software\\A\n"
                                        "Detect=HKCU\\Software\\B\n"
                                        "DetectFile=%AppData%\\A\n"
                                        "RegKey2=HKCU\\Software\\A\n");
    ASSERT_EQ(library.entries.size(), 1u);
    const Entry& entry = library.entries[0];
    EXPECT_EQ(LabelsOf(entry.fileKeys), (std::vector<std::string>{"FileKey1", "FileKey2", "FileKey4",
                                                                  "FileKey5", "FileKey5", "FileKey"}));
    EXPECT_EQ(entry.detects.size(), 2u);
    EXPECT_EQ(entry.regKeys.size(), 1u);
    EXPECT_EQ(library.findings, (std::vector<Finding>{
                                    {u"E *", u"FileKey4", 5, Problem::NumberOutOfOrder, u"FileKey3"},
                                    {u"E *", u"FileKey5", 7, Problem::NumberOutOfOrder, u"FileKey6"},
                                    {u"E *", u"FileKey", 8, Problem::MissingNumber, {}},
                                    {u"E *", u"Detect", 9, Problem::MissingNumber, {}},
                                    {u"E *", u"Detect", 10, Problem::MissingNumber, {}},
                                    {u"E *", u"RegKey2", 12, Problem::NumberOutOfOrder, u"RegKey1"},
                                }));
}

// A key before any header is TextOutsideEntry with empty names and forms no entry. Entry findings
// carry the header's line and an empty key name. Nothing * has both Section and LangSecRef, only a
// Detect to act on, and a non-numeric LangSecRef reported at its own line. NO MARK repeats No Mark
// when case is ignored. Findings are listed in line order.
TEST(Winapp2Reader, EntryFindings) {
    const Library library =
        ReadWinapp2("FileKey1=%AppData%\\Stray|*.log\n"
                    "[No Mark]\nLangSecRef=3021\nFileKey1=%AppData%\\A|*.log\n"
                    "[Nothing *]\nSection=Games\nDetect=HKCU\\Software\\N\nLangSecRef=Apps\n"
                    "[Both *]\nLangSecRef=3021\nSection=Games\nRegKey1=HKCU\\Software\\B\n"
                    "[NO MARK]\nRegKey1=HKCU\\Software\\C\n");
    ASSERT_EQ(library.entries.size(), 4u);
    // Entry 2 is Both *, which has LangSecRef 3021 and Section Games; the name reported is Games.
    EXPECT_EQ(CategoryName(library.entries[2].category), u"Games");
    EXPECT_EQ(library.findings, (std::vector<Finding>{
                                    {u"", u"", 1, Problem::TextOutsideEntry, {}},
                                    {u"No Mark", u"", 2, Problem::NameWithoutMark, {}},
                                    {u"Nothing *", u"", 5, Problem::TwoCategories, {}},
                                    {u"Nothing *", u"", 5, Problem::NothingToDelete, {}},
                                    {u"Nothing *", u"LangSecRef", 8, Problem::BadLangSecRef, {}},
                                    {u"Both *", u"", 9, Problem::TwoCategories, {}},
                                    {u"NO MARK", u"", 13, Problem::NameWithoutMark, {}},
                                    {u"NO MARK", u"", 13, Problem::DuplicateName, {}},
                                    {u"NO MARK", u"", 13, Problem::NoCategory, {}},
                                }));
}

// A header that is unclosed or empty ends the previous entry without starting one. The key below
// it joins nothing, so Good * keeps only its own FileKey1.
TEST(Winapp2Reader, KeysBelowABrokenHeaderJoinNoEntry) {
    for (const char* header : {"[Broken *", "[]", "[  ]"}) {
        const Library library =
            ReadWinapp2(std::string("[Good *]\nLangSecRef=3021\nFileKey1=%AppData%\\A|*.log\n") + header +
                        "\nFileKey2=%UserProfile%|*|RECURSE\n");
        ASSERT_EQ(library.entries.size(), 1u) << header;
        EXPECT_EQ(library.entries[0].fileKeys.size(), 1u) << header;
        EXPECT_EQ(library.findings[0].problem, Problem::BrokenHeader) << header;
        EXPECT_EQ(library.findings[0].line, 4) << header;
    }
}

// An unknown kind, a FILE with no name and an empty value are each dropped from excludeKeys, and
// each sets lostExclusion on the entry.
TEST(Winapp2Reader, AnEntryThatLostAnExclusionIsMarked) {
    for (const char* line :
         {"ExcludeKey1=DIR|%AppData%\\A", "ExcludeKey1=FILE|%AppData%\\A\\", "ExcludeKey1="}) {
        const Library library =
            ReadWinapp2(std::string("[E *]\nLangSecRef=3021\nFileKey1=%AppData%\\A|*\n") + line + "\n");
        ASSERT_EQ(library.entries.size(), 1u) << line;
        EXPECT_TRUE(library.entries[0].lostExclusion) << line;
        EXPECT_TRUE(library.entries[0].excludeKeys.empty()) << line;
    }
}

TEST(Winapp2Reader, UnreadableDetectionKeysStillCount) {
    // Leaving them out would make the entry apply everywhere.
    const Library library = ReadWinapp2("[E *]\nLangSecRef=3021\nFileKey1=%AppData%\\A|*\n"
                                        "Detect=HKXX\\Software\\A\nDetectFile2=\nDetectOS=7|x\n");
    ASSERT_EQ(library.entries.size(), 1u);
    const Entry& entry = library.entries[0];
    // A Detect with no readable key, a DetectFile with an empty path and a DetectOS flagged as not
    // well formed are each still kept, so HasDetectionKeys stays true.
    EXPECT_TRUE(entry.HasDetectionKeys());
    ASSERT_EQ(entry.detects.size(), 1u);
    EXPECT_FALSE(entry.detects[0].key.has_value());
    ASSERT_EQ(entry.detectFiles.size(), 1u);
    EXPECT_EQ(entry.detectFiles[0].path, u"");
    ASSERT_TRUE(entry.detectOs.has_value());
    EXPECT_FALSE(entry.detectOs->wellFormed);
}

TEST(Winapp2Reader, ReadsBytesThatAreNotUtf8AsReplacements) {
    // Byte E9 alone is not valid UTF-8.
    const Library library = ReadWinapp2("[E *]\nLangSecRef=3021\nFileKey1=%AppData%\\B\xE9la|*\n");
    ASSERT_EQ(library.entries.size(), 1u);
    EXPECT_EQ(library.entries[0].fileKeys[0].path, u"%AppData%\\B\ufffdla");
    EXPECT_EQ(library.findings, (std::vector<Finding>{{u"", u"", 3, Problem::NotUtf8, {}}}));
}

// Empty text, a lone byte order mark, a section with no known keys, an entry whose only FileKey
// lacks masks, and UTF-16 are each refused. A header with one good RegKey is read even with no
// category.
TEST(Winapp2Reader, RefusesWhatIsNotWinapp2) {
    const struct {
        std::string text;
        ReadStatus status;
    } cases[] = {
        {"", ReadStatus::NotWinapp2},
        {"\xEF\xBB\xBF", ReadStatus::NotWinapp2},
        {"[Settings]\nLanguage=1\n", ReadStatus::NotWinapp2},
        {"[E *]\nLangSecRef=3021\nDetect=HKCU\\Software\\A\nFileKey1=%AppData%\\A\n", ReadStatus::NotWinapp2},
        {"\xFF\xFE[\0E\0", ReadStatus::NotWinapp2}, // UTF-16
        {"[E *]\nRegKey1=HKCU\\Software\\A\n", ReadStatus::Read},
    };
    for (const auto& c : cases) {
        // Each text is built from a char pointer, so the UTF-16 row stops at its first \0 and
        // holds only the two mark bytes and '['.
        EXPECT_EQ(ReadWinapp2(c.text).status, c.status) << c.text;
    }
}

// The padding after the last newline is one long line starting with ';', bringing the text to
// exactly kLargestFile bytes, which is still read. One byte more gives TooLarge with no entries.
TEST(Winapp2Reader, ReadsUpTo16MiB) {
    std::string text = "[E *]\nFileKey1=%AppData%\\A|*.log\n";
    text.resize(kLargestFile, ';');
    EXPECT_EQ(ReadWinapp2(text).status, ReadStatus::Read);
    text += ';';
    const Library library = ReadWinapp2(text);
    EXPECT_EQ(library.status, ReadStatus::TooLarge);
    EXPECT_TRUE(library.entries.empty());
}

} // namespace
} // namespace zc::winapp2
