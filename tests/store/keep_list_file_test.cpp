// The keep list as stored and edited: checked on the way in, UTF-8 in its
// file, variables expanded only when read for a run; and the age limit kept
// in the options.
#include "cleaner/store/config_values.h"
#include "cleaner/store/keep_list_file.h"
#include "cleaner/store/store_paths.h"
#include "common/utf8_text.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using Entries = std::vector<std::u16string>;

// Each test gets a fresh temporary folder with the store layout, so the keep list file starts out
// absent.
class KeepListFileTest : public ::testing::Test {
  protected:
    KeepListFileTest() { core_.CreateLayout(); }

    // Reads the entries as saved, with no variables expanded. readFailed starts true, so the
    // expectation passes only if ReadKeepListFile clears it.
    Entries Stored() const {
        bool readFailed = true;
        const Entries entries = ReadKeepListFile(core_, readFailed);
        EXPECT_FALSE(readFailed);
        return entries;
    }

    testing::TempFolder folder_;
    // Declared after folder_, so folder_ is built first and its path exists when core_ is
    // constructed.
    CleanerCore core_{folder_.Path()};
};

// The steps run in order against one list, so each result depends on earlier steps. For example,
// "d:\\work" is Present only because the trimmed "D:\\Work" was added before it.
TEST_F(KeepListFileTest, AddsCheckedEntriesOnceAndRemovesThemWithoutRegardToCase) {
    const struct {
        std::u16string text;
        KeepChange change;
        KeepProblem problem;
    } steps[] = {
        {u"  D:\\Work  ", KeepChange::Done, KeepProblem::None},
        {u"d:\\work", KeepChange::Present, KeepProblem::None},
        {u"D:\\Work\\*.log;*.tmp", KeepChange::Done, KeepProblem::None},
        {u"C:\\\uD55C\uAE00\\\U0001F600.txt", KeepChange::Done, KeepProblem::None},
        {u"HKCU\\Software\\Vendor", KeepChange::Done, KeepProblem::None},
        {u"%%USER%%\\Desktop", KeepChange::Refused, KeepProblem::Relative},
        {u"C:\\Users\\%%USER%%\\Desktop", KeepChange::Done, KeepProblem::None},
        {u"%SystemDrive%\\Data", KeepChange::Done, KeepProblem::None},
        {u"Work\\a.txt", KeepChange::Refused, KeepProblem::Relative},
        {u"\\Work", KeepChange::Refused, KeepProblem::Relative},
        {u"D:Work", KeepChange::Refused, KeepProblem::Relative},
        {u"", KeepChange::Refused, KeepProblem::Empty},
        {u"D:\\Work\\*.log;x\\*.tmp", KeepChange::Refused, KeepProblem::MaskWithPath},
        {u"%ZC_NOT_SET_ANYWHERE%\\x", KeepChange::Refused, KeepProblem::UnknownVariable},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(Utf16ToUtf8(step.text));
        // Starts at Empty rather than None, so an accepted step fails if AddToKeepList never sets
        // the problem.
        KeepProblem problem = KeepProblem::Empty;
        EXPECT_EQ(AddToKeepList(core_, step.text, problem), step.change);
        EXPECT_EQ(problem, step.problem);
        // Every reason for refusing an entry must come with a non-empty message.
        if (step.problem != KeepProblem::None) {
            EXPECT_FALSE(KeepProblemText(step.problem).empty());
        }
    }
    // Only the Done steps appear, in the order they were added. The first is stored without its
    // surrounding spaces, and "%%USER%%" and "%SystemDrive%" stay unexpanded.
    const Entries added = {u"D:\\Work",
                           u"D:\\Work\\*.log;*.tmp",
                           u"C:\\\uD55C\uAE00\\\U0001F600.txt",
                           u"HKCU\\Software\\Vendor",
                           u"C:\\Users\\%%USER%%\\Desktop",
                           u"%SystemDrive%\\Data"};
    EXPECT_EQ(Stored(), added);
    // Stored as written, in UTF-8.
    std::string expected;
    for (const std::u16string& entry : added) {
        // Every entry, the last one included, ends in CRLF.
        expected += Utf16ToUtf8(entry) + "\r\n";
    }
    EXPECT_EQ(ReadFileBytes(core_.PathOf(paths::kKeepList)), expected);

    // Removal ignores case, so "D:\\WORK" removes "D:\\Work"; the same call again returns Present
    // instead of Done.
    EXPECT_EQ(RemoveFromKeepList(core_, u"D:\\WORK"), KeepChange::Done);
    EXPECT_EQ(RemoveFromKeepList(core_, u"D:\\WORK"), KeepChange::Present);
    // An entry outside ASCII, including a character that takes a surrogate pair in UTF-16, is
    // matched and removed as well.
    EXPECT_EQ(RemoveFromKeepList(core_, u"C:\\\uD55C\uAE00\\\U0001F600.txt"), KeepChange::Done);
    EXPECT_EQ(Stored(), (Entries{u"D:\\Work\\*.log;*.tmp", u"HKCU\\Software\\Vendor",
                                 u"C:\\Users\\%%USER%%\\Desktop", u"%SystemDrive%\\Data"}));
}

// The file keeps variable names, and each LoadKeepList expands them against the environment at
// that moment.
TEST_F(KeepListFileTest, VariablesAreExpandedForEachRun) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZC_KEEP_TEST", L"C:\\One"));
    ASSERT_TRUE(WriteKeepListFile(core_, {u"%ZC_KEEP_TEST%\\Data", u"C:\\Users\\%%USER%%\\Desktop"}));
    // 257 characters hold a user name of up to UNLEN (256) characters plus its terminator.
    wchar_t user[257] = {};
    DWORD size = 257;
    ASSERT_TRUE(GetUserNameW(user, &size));
    const std::u16string desktop =
        u"\\\\?\\C:\\Users\\" + std::u16string(reinterpret_cast<const char16_t*>(user)) + u"\\Desktop\\d.txt";

    RunKeepList first = LoadKeepList(core_);
    EXPECT_TRUE(first.unusable.empty());
    // KeepsFile takes the full path and the bare file name.
    EXPECT_TRUE(first.list.KeepsFile(u"\\\\?\\C:\\One\\Data\\f.txt", u"f.txt"));
    EXPECT_TRUE(first.list.KeepsFile(desktop, u"d.txt"));

    // With the variable changed, the next load keeps C:\Two\Data and no longer C:\One\Data.
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZC_KEEP_TEST", L"C:\\Two"));
    RunKeepList second = LoadKeepList(core_);
    EXPECT_FALSE(second.list.KeepsFile(u"\\\\?\\C:\\One\\Data\\f.txt", u"f.txt"));
    EXPECT_TRUE(second.list.KeepsFile(u"\\\\?\\C:\\Two\\Data\\f.txt", u"f.txt"));

    // A variable gone since the entry was added makes the list unusable for a run.
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZC_KEEP_TEST", nullptr));
    const RunKeepList third = LoadKeepList(core_);
    // Only the entry with the missing variable is reported; the %%USER%% entry still expands.
    EXPECT_EQ(third.unusable, Entries{u"%ZC_KEEP_TEST%\\Data"});
}

TEST_F(KeepListFileTest, AMissingListIsEmptyAndBlankLinesAreNoEntries) {
    // A missing file reads as an empty list, and Stored still expects no read failure.
    EXPECT_EQ(Stored(), Entries{});
    EXPECT_TRUE(LoadKeepList(core_).list.Empty());
    // CRLF and bare LF both end lines; blank lines are dropped, and spaces and tabs around an
    // entry are trimmed.
    ASSERT_TRUE(WriteFileBytes(core_.PathOf(paths::kKeepList), "\r\n  C:\\A  \r\n\n\tC:\\B\n"));
    EXPECT_EQ(Stored(), (Entries{u"C:\\A", u"C:\\B"}));
}

// Only whole numbers from 1 to 36500 count as a limit. Empty text, 0, negatives, trailing text
// such as "7x", and values above the range such as 36501 all read as 0.
TEST_F(KeepListFileTest, TheAgeLimitReadsAsNoneUnlessItIsADayCountInRange) {
    const struct {
        const char* stored;
        int days;
    } cases[] = {{"", 0},          {"0", 0},     {"1", 1},  {"7", 7},  {"30", 30},
                 {"36500", 36500}, {"36501", 0}, {"-1", 0}, {"7x", 0}, {"999999", 0}};
    for (const auto& c : cases) {
        // Each case overwrites the same options key before it is read.
        WriteIniValue(core_.PathOf(paths::kOptions), "Cleaning", "OlderThan", c.stored);
        EXPECT_EQ(ReadAgeLimitDays(core_), c.days) << c.stored;
    }
    // A value written through WriteAgeLimitDays reads back unchanged.
    WriteAgeLimitDays(core_, 30);
    EXPECT_EQ(ReadAgeLimitDays(core_), 30);
}

} // namespace
} // namespace zc
