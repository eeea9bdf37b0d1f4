// The keep list and the age limit in whole runs and analyses on the disk:
// the same files stay in both, the analysis says how much the list kept, and
// a list that cannot be used stops everything.
#include "cleaner/run/cleanup_run.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/keep_list_file.h"
#include "common/user_keep.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/script/rule_installer.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using Texts = std::vector<std::string>;

constexpr const char16_t* kOutsideGbk = u"\uD55C\uAE00";

// The keep list, the Win32 wide calls and Outside() all take UTF-16, while the fixture's paths are
// GBK text, so each path crosses over here.
std::u16string Wide(const std::string& gbk) {
    return ToUtf16(gbk);
}

// Sets the file's last write to the days before now (fractions allowed).
void WrittenDaysAgo(const std::u16string& path, double days) {
    // A FILETIME counts 100-nanosecond ticks, so the new write time is now less days times
    // kFileTimeDay ticks; for 7.5 days that is seven and a half of those day spans before the
    // call.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER value{{now.dwLowDateTime, now.dwHighDateTime}};
    value.QuadPart -= static_cast<std::uint64_t>(days * static_cast<double>(kFileTimeDay));
    const FILETIME written{value.LowPart, value.HighPart};
    // FILE_WRITE_ATTRIBUTES is the right SetFileTime needs, and FILE_FLAG_BACKUP_SEMANTICS lets
    // the same call open a folder as well as a file.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), FILE_WRITE_ATTRIBUTES, 0,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The two null times leave the creation and last-access times as they were; only the last
    // write moves.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
}

bool Exists(const std::u16string& path) {
    // Only reading the attributes counts, so a folder and a file both count as there.
    return GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str())) != INVALID_FILE_ATTRIBUTES;
}

class KeepAgeRunTest : public ::testing::Test {
  protected:
    // Every file gets 10 bytes, so two removed files come to the 20 bytes in the analysis line
    // below.
    void SetUp() override {
        core_.CreateLayout();
        for (const char* folder : {"box", "box\\keep", "box\\sub"}) {
            ASSERT_TRUE(CreateOneDirectory(folder_ / folder));
        }
        for (const char* file :
             {"box\\a.log", "box\\b.tmp", "box\\keep\\k.log", "box\\sub\\s.log", "box\\sub\\s.tmp"}) {
            ASSERT_TRUE(WriteFileBytes(folder_ / file, std::string(10, 'x')));
        }
        // The folder outside GBK and its empty h.log are made with wide calls, since their path
        // has no GBK form to hand to CreateOneDirectory or WriteFileBytes.
        ASSERT_TRUE(CreateDirectoryW(reinterpret_cast<const wchar_t*>(Outside().c_str()), nullptr));
        const std::u16string inside = Outside() + u"\\h.log";
        HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(inside.c_str()), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }

    std::u16string Outside() const { return Wide(folder_ / "box") + u"\\" + kOutsideGbk; }

    // Any answer but Done fails the test at once, so each test starts from a keep list that holds
    // exactly the entries it added.
    void Keep(const std::u16string& entry) {
        KeepProblem problem = KeepProblem::None;
        ASSERT_EQ(AddToKeepList(core_, entry, problem), KeepChange::Done);
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    testing::RecordingUserInterface ui_;
};

TEST_F(KeepAgeRunTest, KeptFilesAndFoldersStayFromEveryCommandAndTheAnalysisCountsThem) {
    const std::string box = folder_ / "box";
    testing::InstallRule(core_, "A",
                         "RMF " + box + "\\a.log\r\nRMR " + box + "\\keep\r\nRML " + box +
                             " *.tmp True\r\nRML " + box + " *.log True\r\nRMR " + box + "\\sub");
    // The entry is in capitals and a.log still stays, so the list matches names without regard to
    // case.
    Keep(Wide(box) + u"\\A.LOG");
    Keep(Wide(box) + u"\\keep\\");
    Keep(Wide(box) + u"\\sub\\*.tmp");
    Keep(Outside());
    const auto before = testing::TreeOf(box);

    const CleanupReport analysis =
        RunCleanup(core_, ui_, {CleanupMode::Analyse, nullptr, {}, {}, nullptr, std::nullopt});
    EXPECT_EQ(testing::TreeOf(box), before);
    ASSERT_EQ(analysis.rules.size(), 1u);
    // Tracing the five lines, only b.tmp and sub\s.log are reached and not kept: a.log, keep,
    // sub\s.tmp and the outside folder are all on the list.
    EXPECT_EQ(analysis.rules[0].files, 2u);
    // a.log, keep, sub\s.tmp and the folder outside GBK: each once, however many lines reached it.
    EXPECT_EQ(analysis.rules[0].keptByList, 4u);
    EXPECT_EQ(ui_.cleanupLog, "[分析]规则  A：2 个文件，20 字节，保留列表保留 4 项\r\n"
                              "[分析]合计：2 个文件，可释放 20 字节\r\n");

    const CleanupReport run = RunCleanup(core_, ui_);
    EXPECT_EQ(run.TotalFiles(), 2u);
    // b.tmp and sub\s.log are gone; sub stays because the kept s.tmp is still in it.
    EXPECT_EQ(testing::NamesIn(box), (Texts{"??", "a.log", "keep", "sub"}));
    EXPECT_EQ(testing::NamesIn(box + "\\keep"), Texts{"k.log"});
    EXPECT_EQ(testing::NamesIn(box + "\\sub"), Texts{"s.tmp"});
    EXPECT_TRUE(Exists(Outside() + u"\\h.log"));
}

TEST_F(KeepAgeRunTest, AnAgeLimitKeepsNewerFilesAndTheFoldersHoldingThemFromTheOptionsOrTheRequest) {
    const std::string box = folder_ / "box";
    testing::InstallRule(core_, "A",
                         "RMR " + box + "\\sub\r\nRMR " + box + "\\keep\r\nRML " + box + " *.* False");
    for (const char* file : {"box\\a.log", "box\\sub\\s.log", "box\\sub\\s.tmp", "box\\keep\\k.log"}) {
        WrittenDaysAgo(Wide(folder_ / file), 7.5);
    }
    WrittenDaysAgo(Wide(folder_ / "box\\b.tmp"), 6.5);
    WrittenDaysAgo(Wide(folder_ / "box\\sub\\s.tmp"), 6.5);
    // The 7 days come from the options; b.tmp and sub\s.tmp, at 6.5 days, are newer than that, and
    // the other three files, at 7.5 days, are older.
    WriteAgeLimitDays(core_, 7);
    ASSERT_EQ(ReadAgeLimitDays(core_), 7);

    const CleanupReport analysis =
        RunCleanup(core_, ui_, {CleanupMode::Analyse, nullptr, {}, {}, nullptr, std::nullopt});
    EXPECT_EQ(analysis.TotalFiles(), 3u); // a.log, sub\s.log, keep\k.log
    // A request of 8 days keeps all of them; of 0 days, none.
    EXPECT_EQ(RunCleanup(core_, ui_, {CleanupMode::Analyse, nullptr, {}, {}, nullptr, 8}).TotalFiles(), 0u);
    // Five, not six: RML without recursion never reaches h.log in the outside folder, and no RMR
    // line names that folder.
    EXPECT_EQ(RunCleanup(core_, ui_, {CleanupMode::Analyse, nullptr, {}, {}, nullptr, 0}).TotalFiles(), 5u);

    RunCleanup(core_, ui_);
    // sub stays for its newer file; keep, with nothing newer left, goes.
    EXPECT_EQ(testing::NamesIn(box), (Texts{"??", "b.tmp", "sub"}));
    EXPECT_EQ(testing::NamesIn(box + "\\sub"), Texts{"s.tmp"});
}

TEST_F(KeepAgeRunTest, AKeepListThatCannotBeUsedStopsTheRunBeforeItsFirstRule) {
    testing::InstallRule(core_, "A", "RMR " + (folder_ / "box"));
    // The file is written directly rather than through AddToKeepList; its second entry names an
    // environment variable that this process does not have.
    ASSERT_TRUE(WriteKeepListFile(core_, {Wide(folder_ / "box\\keep"), u"%ZC_NOT_SET_ANYWHERE%\\x"}));
    const auto before = testing::TreeOf(folder_ / "box");
    for (const CleanupMode mode : {CleanupMode::Analyse, CleanupMode::Clean}) {
        ui_.cleanupLog.clear();
        const CleanupReport report = RunCleanup(core_, ui_, {mode, nullptr, {}, {}, nullptr, std::nullopt});
        // No rule ran in either mode: the report holds no rule, and the log holds only the one
        // status line.
        EXPECT_TRUE(report.rules.empty());
        EXPECT_EQ(ui_.cleanupLog, "[系统状态]保留列表的条目  %ZC_NOT_SET_ANYWHERE%\\x 无法在本机使用（"
                                  "路径中有本机没有的环境变量），为免误删本次未执行清理!\r\n");
    }
    EXPECT_EQ(testing::TreeOf(folder_ / "box"), before);
    // Not even the log folder is made, so the run stopped before it wrote anything to disk.
    EXPECT_FALSE(IsDirectory(core_.PathOf(paths::kLogDir)));
}

} // namespace
} // namespace zc
