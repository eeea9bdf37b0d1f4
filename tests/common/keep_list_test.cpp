// The keep list: how an entry is read, what each form keeps, and the age
// limit at its boundary.
#include "common/keep_list.h"
#include "common/user_keep.h"
#include "tests/fakes/keep_list_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using Kind = KeepEntry::Kind;

// When reading succeeds, the cases expect the following normalizing. The drive letter is
// uppercased, '/' becomes '\\', doubled separators collapse, and a trailing separator is dropped
// except on a drive root. The "\\\\?\\" prefix is stripped, and UNC paths are kept. A last segment
// holding wildcards or ';' makes a Masked entry: the folder becomes the path and the text is split
// at ';' into masks, with empty masks dropped. Any text that is not fully qualified, such as
// "D:Work" or "\\Work", is Relative, and a mask that holds a path is refused.
TEST(ReadKeepEntry, ReadsEveryFormAndRefusesWhatNamesNoPlace) {
    const struct {
        std::u16string text;
        KeepProblem problem;
        Kind kind;
        std::u16string path;
        std::vector<std::u16string> masks;
    } cases[] = {
        {u"D:\\Work", KeepProblem::None, Kind::Path, u"D:\\Work", {}},
        {u"d:/Work//sub/", KeepProblem::None, Kind::Path, u"D:\\Work\\sub", {}},
        {u"D:\\Work\\a.txt", KeepProblem::None, Kind::Path, u"D:\\Work\\a.txt", {}},
        {u"D:\\", KeepProblem::None, Kind::Path, u"D:\\", {}},
        {u"\\\\server\\share\\dir", KeepProblem::None, Kind::Path, u"\\\\server\\share\\dir", {}},
        {u"\\\\?\\D:\\Work", KeepProblem::None, Kind::Path, u"D:\\Work", {}},
        {u"D:\\Work\\*.log;*.tmp", KeepProblem::None, Kind::Masked, u"D:\\Work", {u"*.log", u"*.tmp"}},
        {u"D:\\Work\\a.log;b.log;", KeepProblem::None, Kind::Masked, u"D:\\Work", {u"a.log", u"b.log"}},
        {u"D:\\*.log", KeepProblem::None, Kind::Masked, u"D:\\", {u"*.log"}},
        {u"C:\\\uD55C\uAE00\\\U0001F600", KeepProblem::None, Kind::Path, u"C:\\\uD55C\uAE00\\\U0001F600", {}},
        {u"Work\\a.txt", KeepProblem::Relative, Kind::Path, u"", {}},
        {u"\\Work", KeepProblem::Relative, Kind::Path, u"", {}},
        {u"D:Work", KeepProblem::Relative, Kind::Path, u"", {}},
        {u"*.log", KeepProblem::Relative, Kind::Path, u"", {}},
        {u"Work\\*.log;*.tmp", KeepProblem::Relative, Kind::Path, u"", {}},
        {u"", KeepProblem::Empty, Kind::Path, u"", {}},
        {u"  ", KeepProblem::Empty, Kind::Path, u"", {}},
        {u"D:\\W*k\\a.txt", KeepProblem::Malformed, Kind::Path, u"", {}},
        {u"D:\\a|b", KeepProblem::Malformed, Kind::Path, u"", {}},
        {u"D:\\Work\\", KeepProblem::None, Kind::Path, u"D:\\Work", {}},
        {u"D:\\Work\\*.log;sub\\*.tmp", KeepProblem::MaskWithPath, Kind::Path, u"", {}},
        {u"D:\\Work\\*.log;D:/x", KeepProblem::MaskWithPath, Kind::Path, u"", {}},
        {u"%NOT_THERE%\\x", KeepProblem::UnknownVariable, Kind::Path, u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const KeepEntryRead read = ReadKeepEntry(c.text);
        EXPECT_EQ(read.problem, c.problem);
        // Entry fields are compared only for successful reads, because the tests set no
        // expectation for the entry of a refused one.
        if (c.problem == KeepProblem::None) {
            EXPECT_EQ(read.entry.kind, c.kind);
            EXPECT_EQ(read.entry.path, c.path);
            EXPECT_EQ(read.entry.masks, c.masks);
        }
    }
}

// Both root spellings map to CurrentUser, and the trailing backslash is dropped from keyPath. An
// empty segment ("A\\\\B") is refused as Relative.
TEST(ReadKeepEntry, ReadsRegistryKeysByEitherRootName) {
    for (const std::u16string text : {u"HKCU\\Software\\Vendor", u"HKEY_CURRENT_USER\\Software\\Vendor\\"}) {
        const KeepEntryRead read = ReadKeepEntry(text);
        ASSERT_EQ(read.problem, KeepProblem::None);
        EXPECT_EQ(read.entry.kind, Kind::RegistryKey);
        ASSERT_TRUE(read.entry.key.has_value());
        EXPECT_EQ(read.entry.key->root, winapp2::RegistryRoot::CurrentUser);
        EXPECT_EQ(read.entry.key->keyPath, u"Software\\Vendor");
    }
    // A malformed key is no fully qualified path either.
    EXPECT_EQ(ReadKeepEntry(u"HKCU\\A\\\\B").problem, KeepProblem::Relative);
}

// Returns everything after the last backslash. With no backslash, rfind gives npos, and npos + 1
// wraps to 0, so the whole path comes back.
std::u16string NameOf(const std::u16string& path) {
    return path.substr(path.rfind(u'\\') + 1);
}

// Folder entries keep themselves and everything below them. Matching ignores case and stops only
// at separator boundaries, so D:\Workshop is not under D:\Work. The "\\\\?\\" and "\\\\?\\UNC\\"
// spellings match the plain ones. A file entry keeps only that file. A masked entry keeps no
// folder but keeps matching files at any depth below it, where '?' stands for exactly one
// character: AB.tmp matches A?.tmp and ABC.tmp does not.
TEST(KeepList, KeepsEachFormAtAndBelowItsPlaceOnly) {
    const KeepList list =
        testing::KeepListOf({u"D:\\Work", u"C:\\Users\\u\\notes.txt", u"C:\\Temp\\*.log;A?.tmp",
                             u"\\\\server\\share\\keep", u"C:\\\uD55C\uAE00\\\U0001F600", u"E:\\"});
    const struct {
        std::u16string path;
        bool folder;
        bool kept;
    } cases[] = {
        {u"\\\\?\\D:\\Work", true, true},
        {u"\\\\?\\d:\\WORK\\sub", true, true},
        {u"\\\\?\\D:\\Work\\sub\\x.txt", false, true},
        {u"D:\\work\\x.txt", false, true},
        {u"\\\\?\\D:\\Workshop\\x.txt", false, false},
        {u"\\\\?\\D:\\Wor", true, false},
        {u"\\\\?\\D:", true, false},
        {u"\\\\?\\D:\\x.txt", false, false},
        {u"\\\\?\\C:\\Users\\u\\notes.txt", false, true},
        {u"\\\\?\\C:\\Users\\u\\NOTES.TXT", false, true},
        {u"\\\\?\\C:\\Users\\u\\notes.txt.bak", false, false},
        {u"\\\\?\\C:\\Users\\u", true, false},
        // A masked folder is entered: only its matching files stay.
        {u"\\\\?\\C:\\Temp", true, false},
        {u"\\\\?\\C:\\Temp\\deep", true, false},
        {u"\\\\?\\C:\\Temp\\a.log", false, true},
        {u"\\\\?\\C:\\Temp\\deep\\er\\b.LOG", false, true},
        {u"\\\\?\\C:\\Temp\\a.txt", false, false},
        {u"\\\\?\\C:\\Temp\\AB.tmp", false, true},
        {u"\\\\?\\C:\\Temp\\ABC.tmp", false, false},
        {u"\\\\?\\C:\\Temp.log", false, false},
        {u"\\\\?\\C:\\x\\a.log", false, false},
        {u"\\\\?\\UNC\\server\\share\\keep\\f.txt", false, true},
        {u"\\\\server\\share\\keep", true, true},
        {u"\\\\?\\UNC\\server\\share\\keep2\\f.txt", false, false},
        {u"\\\\?\\UNC\\server\\share", true, false},
        {u"\\\\?\\C:\\\uD55C\uAE00\\\U0001F600\\f.txt", false, true},
        {u"\\\\?\\C:\\\uD55C\uAE00\\f.txt", false, false},
        {u"\\\\?\\E:", true, true},
        {u"\\\\?\\E:\\any\\f.txt", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        // Folders go through KeepsFolder with the path alone, while files go through KeepsFile,
        // which also takes the name.
        EXPECT_EQ(c.folder ? list.KeepsFolder(c.path) : list.KeepsFile(c.path, NameOf(c.path)), c.kept);
    }
}

// A registry-key entry makes the list non-empty and shows up in Keys(), but it never keeps a file,
// even one whose path spells the key.
TEST(KeepList, AnEmptyListKeepsNothingAndRegistryKeysKeepNoFile) {
    const KeepList list = testing::KeepListOf({u"HKCU\\Software"});
    EXPECT_FALSE(list.Empty());
    EXPECT_EQ(list.Keys().size(), 1u);
    EXPECT_FALSE(list.KeepsFile(u"\\\\?\\C:\\HKCU\\Software", u"Software"));
    EXPECT_TRUE(KeepList().Empty());
    EXPECT_FALSE(KeepList().KeepsFolder(u"\\\\?\\C:\\"));
}

// 400 days lies past every lookback in the table except the 1000-day case, which therefore reaches
// back before time zero.
constexpr std::uint64_t kNow = 400 * kFileTimeDay + 12345;

// A file is kept when lastWritten is later than now minus days times kFileTimeDay. With 7 days,
// exactly kNow - 7 days is dropped and one tick later is kept. A value of 0 is treated as unknown
// and kept, and future times are kept.
TEST(AgeLimit, AFileGoesFromExactlyTheDaysBackOn) {
    const struct {
        int days;
        std::uint64_t lastWritten;
        bool kept;
    } cases[] = {
        {7, kNow - 7 * kFileTimeDay, false},
        {7, kNow - 7 * kFileTimeDay + 1, true},
        {7, kNow - 30 * kFileTimeDay, false},
        {7, kNow, true},
        {7, kNow + kFileTimeDay, true}, // written "in the future": a clock set wrong
        {1, kNow - kFileTimeDay, false},
        {1, kNow - kFileTimeDay + 1, true},
        {30, kNow - 29 * kFileTimeDay, true},
        {30, kNow - 30 * kFileTimeDay, false},
        {7, 0, true},    // the listing did not tell
        {1000, 1, true}, // more days than the clock counts: nothing is old enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + " days, " + std::to_string(c.lastWritten));
        EXPECT_EQ(AgeLimit(kNow, c.days).Keeps(c.lastWritten), c.kept);
    }
}

// A file is kept when either the age limit or the list keeps it. TakeKeptByList counts only
// list-decided keeps: the kept folder, and kept\old.log once even though it is asked about under
// two spellings, giving 2. The fresh file kept by age adds nothing, and taking the count resets it
// to 0.
TEST(UserKeep, CountsWhatTheListKeptButNotWhatTheAgeKept) {
    const KeepList list = testing::KeepListOf({u"C:\\t\\kept"});
    const AgeLimit age(kNow, 7);
    UserKeep keep(&list, &age);
    TreeEntry fresh;
    fresh.name = u"fresh.log";
    fresh.lastWritten = kNow;
    TreeEntry old = fresh;
    old.name = u"old.log";
    old.lastWritten = 1;
    TreeEntry folder;
    folder.kind = EntryKind::Directory;
    folder.isDirectory = true;
    folder.name = u"kept";

    EXPECT_TRUE(keep.KeepsFile(u"\\\\?\\C:\\t\\fresh.log", fresh));
    EXPECT_FALSE(keep.KeepsFile(u"\\\\?\\C:\\t\\old.log", old));
    EXPECT_TRUE(keep.KeepsFile(u"\\\\?\\C:\\t\\kept\\old.log", old));
    EXPECT_TRUE(keep.KeepsFolder(u"\\\\?\\C:\\t\\kept", folder));
    EXPECT_FALSE(keep.KeepsFolder(u"\\\\?\\C:\\t\\other", folder));
    // Asked again, by another spelling: still the same file.
    EXPECT_TRUE(keep.KeepsFile(u"c:\\T\\kept\\old.log", old));
    EXPECT_EQ(keep.TakeKeptByList(), 2u);
    EXPECT_EQ(keep.TakeKeptByList(), 0u);

    // With neither a list nor an age limit, nothing is kept, not even a fresh file.
    UserKeep nothing(nullptr, nullptr);
    EXPECT_FALSE(nothing.KeepsFile(u"\\\\?\\C:\\t\\fresh.log", fresh));
    EXPECT_FALSE(nothing.KeepsFolder(u"\\\\?\\C:\\t\\kept", folder));
}

} // namespace
} // namespace zc
