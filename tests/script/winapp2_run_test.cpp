// Winapp2 entries in a cleanup run and an analysis over real files and the
// real registry: the analysis lists exactly the files, keys and values the
// run then deletes; exclusions keep their files; the registry goes into a
// .reg backup beside the run's record first; an entry that does not apply
// is passed over even when switched on, and naming an entry runs it.
#include "cleaner/library/winapp2_files.h"
#include "cleaner/run/cleanup_run.h"
#include "cleaner/store/keep_list_file.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace zc {
namespace {

using Texts = std::vector<std::string>;

// Fixture with real files in box_ and a real HKCU key; SetUp installs two entries and switches
// both on, so each test starts with both enabled.
class Winapp2RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core_.CreateLayout();
        // Every file holds the five bytes "12345", so the four files the entry deletes make the 20
        // bytes in the log lines, and three files make 15.
        for (const char* file : {"cache\\a.tmp", "cache\\keep.log", "cache\\sub\\b.log", "cache\\note.txt",
                                 "gone\\x.bin", "gone\\d\\y.bin", "other\\z.tmp"}) {
            const std::string path = box_ / file;
            // Only the folder before the last backslash is created for each file; the list names
            // cache before cache\sub and gone before gone\d.
            CreateOneDirectory(path.substr(0, path.rfind('\\')));
            WriteFileBytes(path, "12345");
        }
        // The process id keeps this key apart from other runs; TearDown removes the whole tree
        // even after a failed assertion.
        key_ = L"Software\\ZcTest\\Winapp2Run" + std::to_wstring(GetCurrentProcessId());
        SetValue(L"\\Recent\\Files", L"1", L"a.txt");
        SetValue(L"\\Settings", L"LastPath", L"C:\\x");
        SetValue(L"\\Settings", L"Keep", L"yes");
        // The library is narrow text, so the key path is converted with ToGbk, just as the
        // expected texts in the tests are.
        const std::string key = "HKCU\\" + ToGbk(key_);
        // The first entry sweeps *.tmp and *.log under cache recursively with keep.log excluded,
        // removes gone with everything in it, deletes the whole Recent key and only the LastPath
        // value. The second entry detects a key that SetUp never creates, so it does not apply.
        const std::string library =
            "[Sandbox Cleaner *]\r\nLangSecRef=3021\r\n"
            "FileKey1=" +
            (box_ / "cache") +
            "|*.tmp;*.log|RECURSE\r\n"
            "FileKey2=" +
            (box_ / "gone") +
            "|*|REMOVESELF\r\n"
            "ExcludeKey1=FILE|" +
            (box_ / "cache") +
            "\\|keep.log\r\n"
            "RegKey1=" +
            key +
            "\\Recent\r\n"
            "RegKey2=" +
            key +
            "\\Settings|LastPath\r\n"
            "[Not Here *]\r\nLangSecRef=3021\r\nDetect=HKCU\\Software\\ZcTestMissing\\NotHere\r\n"
            "FileKey1=" +
            (box_ / "other") + "|*.*\r\n";
        ASSERT_TRUE(InstallWinapp2(core_, library, {u"Sandbox Cleaner *", u"Not Here *"}));
        ASSERT_TRUE(SwitchWinapp2Entries(core_, {u"Sandbox Cleaner *", u"Not Here *"}, true));
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }

    void SetValue(const std::wstring& subkey, const wchar_t* name, const std::wstring& data) const {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + subkey).c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    bool KeyExists(const std::wstring& subkey) const {
        HKEY key = nullptr;
        const bool exists =
            RegOpenKeyExW(HKEY_CURRENT_USER, (key_ + subkey).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (exists) {
            RegCloseKey(key);
        }
        return exists;
    }
    bool ValueExists(const std::wstring& subkey, const wchar_t* name) const {
        return RegGetValueW(HKEY_CURRENT_USER, (key_ + subkey).c_str(), name, RRF_RT_ANY, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
    }

    // Every file and registry item of the report with its rule, sorted.
    static Texts Listed(const CleanupReport& report) {
        Texts listed;
        for (const RemovedFile& file : report.files) {
            // rule is an index into report.rules, so each text pairs an item with the name of the
            // entry that produced it.
            listed.push_back(report.rules[file.rule].name + " " + file.path);
        }
        for (const RemovedRegistryItem& item : report.registry) {
            listed.push_back(report.rules[item.rule].name + " " + item.text);
        }
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    testing::TempFolder folder_;
    testing::TempFolder box_;
    CleanerCore core_{folder_.Path()};
    std::wstring key_;
    testing::RecordingUserInterface ui_;
};

// cache\note.txt and keep.log are not swept, other belongs to the entry that does not apply, and
// Settings\Keep is never named, so none of them is expected.
TEST_F(Winapp2RunTest, TheAnalysisListsExactlyWhatTheRunDeletesWithTheRegistryBackedUpFirst) {
    const std::string key = "HKCU\\" + ToGbk(key_);
    const Texts expected = {
        "Sandbox Cleaner * " + (box_ / "cache\\a.tmp"),   "Sandbox Cleaner * " + (box_ / "cache\\sub\\b.log"),
        "Sandbox Cleaner * " + (box_ / "gone\\d\\y.bin"), "Sandbox Cleaner * " + (box_ / "gone\\x.bin"),
        "Sandbox Cleaner * " + key + "\\Recent",          "Sandbox Cleaner * " + key + "\\Settings|LastPath"};
    // The tree is snapshotted so that the analysis can be shown to change no file.
    const auto before = testing::TreeOf(box_.Path());
    const CleanupReport analysis =
        RunCleanup(core_, ui_, {CleanupMode::Analyse, nullptr, {}, {}, nullptr, std::nullopt});
    EXPECT_EQ(Listed(analysis), expected);
    EXPECT_EQ(testing::TreeOf(box_.Path()), before);
    EXPECT_TRUE(ValueExists(L"\\Settings", L"LastPath"));
    EXPECT_NE(ui_.cleanupLog.find("[分析]规则  Sandbox Cleaner *：4 个文件，20 字节，2 个注册表项\r\n"),
              std::string::npos)
        << ui_.cleanupLog;
    // The entry that does not apply leaves no trace in the analysis log, while the run logs it as
    // ignored.
    EXPECT_EQ(ui_.cleanupLog.find("Not Here"), std::string::npos) << ui_.cleanupLog;

    ui_.cleanupLog.clear();
    const CleanupReport run = RunCleanup(core_, ui_);
    EXPECT_EQ(Listed(run), expected);
    EXPECT_EQ(testing::NamesIn(box_.Path()), (Texts{"cache", "other"})); // REMOVESELF took "gone"
    // RECURSE without REMOVESELF empties sub but leaves the folder in place.
    EXPECT_EQ(testing::NamesIn(box_ / "cache"), (Texts{"keep.log", "note.txt", "sub"}));
    EXPECT_TRUE(FileExists(box_ / "other\\z.tmp"));
    EXPECT_FALSE(KeyExists(L"\\Recent"));
    EXPECT_FALSE(ValueExists(L"\\Settings", L"LastPath"));
    EXPECT_TRUE(ValueExists(L"\\Settings", L"Keep"));
    EXPECT_NE(ui_.cleanupLog.find("[系统状态]规则  Not Here * 不适用于本机，已自动忽略!\r\n"),
              std::string::npos);
    EXPECT_NE(ui_.cleanupLog.find(
                  "[系统状态]规则  Sandbox Cleaner * 已删除 4 个文件，释放 20 字节，删除 2 个注册表项\r\n"),
              std::string::npos)
        << ui_.cleanupLog;

    // The record names the registry items; its .reg backup holds what they were.
    const Texts logs = testing::NamesIn(core_.PathOf("\\Bin\\Log"));
    // Two files are expected: the run's record and its registry backup, whose name is the record's
    // with the last four characters replaced by .reg.
    ASSERT_EQ(logs.size(), 2u);
    const std::string record = ReadFileBytes(core_.PathOf("\\Bin\\Log\\") + logs[0]);
    EXPECT_NE(record.find("[注册表]" + key + "\\Recent\r\n"), std::string::npos) << record;
    ASSERT_EQ(logs[1], logs[0].substr(0, logs[0].size() - 4) + ".reg");
    const std::string backup = ReadFileBytes(core_.PathOf("\\Bin\\Log\\") + logs[1]);
    // The backup is read as UTF-16, two bytes per unit; in .reg text the backslash of C:\x is
    // doubled.
    const std::wstring backupText(reinterpret_cast<const wchar_t*>(backup.data()), backup.size() / 2);
    EXPECT_NE(backupText.find(L"Windows Registry Editor Version 5.00"), std::wstring::npos);
    EXPECT_NE(backupText.find(L"\"LastPath\"=\"C:\\\\x\""), std::wstring::npos);
    EXPECT_NE(backupText.find(L"\\Recent\\Files]"), std::wstring::npos);
}

TEST_F(Winapp2RunTest, NamingAnEntryRunsItSwitchedOffAndNamingOneThatDoesNotApplyRunsNothing) {
    // With both entries switched off, a run without names has no rule at all.
    ASSERT_TRUE(SwitchWinapp2Entries(core_, {u"Sandbox Cleaner *", u"Not Here *"}, false));
    const CleanupReport nothing = RunCleanup(core_, ui_);
    EXPECT_TRUE(nothing.rules.empty());
    EXPECT_TRUE(FileExists(box_ / "cache\\a.tmp"));

    const CleanupReport named = RunCleanup(
        core_, ui_,
        {CleanupMode::Clean, nullptr, {"Sandbox Cleaner *", "Not Here *"}, {}, nullptr, std::nullopt});
    ASSERT_EQ(named.rules.size(), 1u);
    EXPECT_EQ(named.rules[0].name, "Sandbox Cleaner *");
    EXPECT_FALSE(FileExists(box_ / "cache\\a.tmp"));
    EXPECT_TRUE(FileExists(box_ / "other\\z.tmp"));
}

// The keep list keeps a folder of the files an entry sweeps and a key below
// the one a RegKey deletes: the key stays with everything in it, and the
// analysis counts both.
TEST_F(Winapp2RunTest, TheKeepListKeepsFilesAndKeysFromAnEntry) {
    const std::string key = "HKCU\\" + ToGbk(key_);
    KeepProblem problem = KeepProblem::None;
    // cache\sub holds b.log, which the entry would sweep; Recent\Files lies below the Recent key
    // that RegKey1 deletes.
    ASSERT_EQ(AddToKeepList(core_, ToUtf16(box_ / "cache\\sub"), problem), KeepChange::Done);
    ASSERT_EQ(AddToKeepList(core_, ToUtf16(key + "\\Recent\\Files"), problem), KeepChange::Done);

    const CleanupReport analysis =
        RunCleanup(core_, ui_, {CleanupMode::Analyse, nullptr, {}, {}, nullptr, std::nullopt});
    ASSERT_EQ(analysis.rules.size(), 1u);
    // b.log, kept by the folder, and the Recent key, kept through its subkey, give 2; the analysis
    // then lists 3 files, 15 bytes and only the LastPath value.
    EXPECT_EQ(analysis.rules[0].keptByList, 2u);
    const Texts expected = {
        "Sandbox Cleaner * " + (box_ / "cache\\a.tmp"), "Sandbox Cleaner * " + (box_ / "gone\\d\\y.bin"),
        "Sandbox Cleaner * " + (box_ / "gone\\x.bin"), "Sandbox Cleaner * " + key + "\\Settings|LastPath"};
    EXPECT_EQ(Listed(analysis), expected);
    EXPECT_NE(ui_.cleanupLog.find(
                  "[分析]规则  Sandbox Cleaner *：3 个文件，15 字节，1 个注册表项，保留列表保留 2 项\r\n"),
              std::string::npos)
        << ui_.cleanupLog;

    const CleanupReport run = RunCleanup(core_, ui_);
    EXPECT_EQ(Listed(run), expected);
    // Recent stays whole because it holds a kept key, so the value in Recent\Files survives, while
    // LastPath, outside the kept key, goes.
    EXPECT_TRUE(ValueExists(L"\\Recent\\Files", L"1"));
    EXPECT_FALSE(ValueExists(L"\\Settings", L"LastPath"));
    EXPECT_TRUE(FileExists(box_ / "cache\\sub\\b.log"));
    EXPECT_FALSE(FileExists(box_ / "cache\\a.tmp"));
}

} // namespace
} // namespace zc
