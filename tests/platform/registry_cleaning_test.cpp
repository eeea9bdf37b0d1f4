// RegKeys against the real registry below HKCU\Software\ZcTest: a key with
// subkeys and values of every type, a single value and the chain an
// ExcludeKey keeps are deleted, and "reg import" of the backup brings back
// every value with its type and bytes. Also the backup file's form, a
// backup that cannot be written, the analysis and the pane's lines.
#include "cleaner/engine/reg_backup_file.h"
#include "cleaner/engine/reg_key_lines.h"
#include "cleaner/engine/windows_registry_tree.h"
#include "cleaner/winapp2/reg_keys.h"
#include "common/winapp2/reader.h"
#include "platform/gbk.h"
#include "platform/wide_text.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace zc {
namespace {

using winapp2::RegistryPath;
using winapp2::RegistryRoot;

// Raw bytes of the wide text with no ending zero, two per character on Windows: L"abc" gives six
// bytes. Unended uses it to store a REG_SZ without a terminator. Multi passes an explicit length
// of 9: the eight written characters plus the literal's own zero give 18 bytes ending in two zero
// characters.
std::string Bytes(std::wstring_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Text with its ending zero, as REG_SZ holds it.
std::string Sz(std::wstring_view text) {
    // Appends sizeof(wchar_t) zero bytes, so Sz(L"x") is four bytes and Sz(L"") is two.
    return Bytes(text) + std::string(sizeof(wchar_t), '\0');
}

// Each key below the top as "path", each value as "path|name type hex".
void Describe(WindowsRegistryTree& registry, const RegistryPath& key, const std::u16string& relative,
              std::vector<std::string>& lines) {
    // Reads through the same WindowsRegistryTree that Run hands to the cleaner.
    const RegistryRead read = registry.Read(key);
    // An ASSERT in a void helper leaves only this call, not the test, so a failed read shows up as
    // fewer lines in the comparison.
    ASSERT_EQ(read.status, RegistryStatus::Done);
    lines.push_back(ToGbk(WideOf(relative)));
    for (const RegistryValue& value : read.content.values) {
        std::ostringstream line;
        // The type is written before std::hex is set, so it prints in decimal; the hex flag then
        // stays on for the bytes.
        line << ToGbk(WideOf(relative + u"|" + value.name)) << " " << value.type << " ";
        for (const char byte : value.data) {
            // OR-ing 0x100 gives every byte exactly three hex digits with a leading 1, so 0x05
            // prints as 105 and 0xab as 1ab. Leading zeros survive, and a run of bytes cannot be
            // read two ways.
            line << std::hex << (static_cast<unsigned>(static_cast<unsigned char>(byte)) | 0x100u);
        }
        lines.push_back(line.str());
    }
    // Subkeys recurse in the order Read returns them, so comparing two descriptions also compares
    // that order. The chain test picks lines by index for this reason.
    for (const std::u16string& subkey : read.content.subkeys) {
        // The relative path grows alongside the real one, so lines start with the below text and
        // do not depend on the per-process top key.
        Describe(registry, {key.root, key.keyPath + u"\\" + subkey}, relative + u"\\" + subkey, lines);
    }
}

class RegistryCleaningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name give each test, and each parallel run of the suite, keys of
        // its own under Software\ZcTest.
        top_ = u"Software\\ZcTest\\Registry-" + Utf16Of(std::to_wstring(GetCurrentProcessId())) + u"-" +
               Utf16Of(ToWide(test->name()));
        // The backup lives in the test's fresh temporary folder, so it is absent until a run
        // writes it; two tests check this.
        backupPath_ = ToWide(temp_ / "backup.reg");
    }
    // Removes the per-test key and everything below it. The result is ignored because a test may
    // already have deleted it all; keys made in HKLM are removed by the tests that make them.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, WideOf(top_).c_str()); }

    // below is joined to top_ directly, so it must begin with a backslash, as every call here
    // does.
    RegistryPath Key(const std::u16string& below) const { return {RegistryRoot::CurrentUser, top_ + below}; }
    // "HKCU\Software\ZcTest\...\below" for a rule.
    std::string RuleKey(const std::string& below) const { return "HKCU\\" + ToGbk(WideOf(top_)) + below; }

    // RegCreateKeyExW makes any missing keys on the way. The value gets exactly data's bytes with
    // no terminator added, which lets a REG_SZ be stored unended.
    void Set(const std::u16string& below, const std::wstring& name, DWORD type, const std::string& data) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, WideOf(top_ + below).c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void AddKey(const std::u16string& below) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, WideOf(top_ + below).c_str(), 0, nullptr, 0, KEY_READ,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Existence means the key opens for reading; values are not looked at.
    bool Exists(const std::u16string& below) const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, WideOf(top_ + below).c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }
    // The first line is the below text itself, followed by that key's values and subkeys.
    std::vector<std::string> Describe(const std::u16string& below) {
        std::vector<std::string> lines;
        zc::Describe(registry_, Key(below), below, lines);
        return lines;
    }

    // Wraps the rule lines in a one-entry winapp2 library headed [Registry Test *] and runs it
    // against the live registry; the default mode deletes.
    RegKeyResult Run(const std::string& keys, CleanupMode mode = CleanupMode::Clean) {
        const winapp2::Library library =
            winapp2::ReadWinapp2("[Registry Test *]\nLangSecRef=3021\n" + Utf8OfText(keys));
        // EXPECT rather than ASSERT, since this function returns a value; an empty library then
        // throws from at(0).
        EXPECT_EQ(library.entries.size(), 1u);
        // Each run builds a new RegBackupFile on the same paths; the backup-format test shows that
        // two such runs still give one header.
        RegBackupFile backup(backupPath_, backupPath_ + L".machine");
        return RunRegKeys(library.entries.at(0), mode, registry_, backup);
    }

    // reg.exe imports the backup; its exit code.
    DWORD ImportBackup() {
        // CreateProcessW may write to the command line, so it gets the string's writable buffer,
        // and the path is quoted in case it holds spaces.
        std::wstring commandLine = L"reg.exe import \"" + backupPath_ + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                            nullptr, &startup, &process)) {
            ADD_FAILURE() << "reg.exe could not be started: " << GetLastError();
            // ~0u is never 0, so a failed start also fails the callers' ASSERT_EQ(..., 0u).
            return ~0u;
        }
        // Waits at most 60 seconds. If reg.exe is still running, GetExitCodeProcess reports
        // STILL_ACTIVE, which is not 0 and so fails the import check.
        WaitForSingleObject(process.hProcess, 60000);
        DWORD exitCode = ~0u;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return exitCode;
    }

    // The whole file as raw bytes; a missing file gives an empty string.
    std::string BackupBytes() const {
        std::ifstream file(backupPath_.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    testing::TempFolder temp_;
    std::wstring backupPath_;
    std::u16string top_;
    WindowsRegistryTree registry_;
};

// Byte i is i*7 kept to its low eight bits, so 300 bytes cover many values: i=37 gives 259, stored
// as 3.
std::string Sequence(int count) {
    std::string data;
    for (int i = 0; i < count; ++i) {
        data += static_cast<char>(i * 7);
    }
    return data;
}

TEST_F(RegistryCleaningTest, DeletesAKeyWithEveryValueTypeAndRegImportRestoresItExactly) {
    // An empty name sets the key's default value.
    Set(u"\\App", L"", REG_SZ, Sz(L"default"));
    // Quotes, backslashes and non-ASCII letters in both name and data come back only if the backup
    // escapes them correctly.
    Set(u"\\App", L"Quoted \"name\" \\ here", REG_SZ, Sz(L"C:\\Users\\\"B\u00e9la\" \u4e2d\u6587"));
    Set(u"\\App", L"Empty", REG_SZ, Sz(L""));
    // A REG_SZ without its ending zero; the import has to bring it back still without one.
    Set(u"\\App", L"Unended", REG_SZ, Bytes(L"abc"));
    Set(u"\\App", L"Lines", REG_SZ, Sz(L"a\r\nb"));
    Set(u"\\App", L"Expand", REG_EXPAND_SZ, Sz(L"%SystemRoot%\\x"));
    Set(u"\\App", L"Multi", REG_MULTI_SZ, Bytes({L"one\0two\0", 9}));
    // Four bytes in little-endian order, holding 0x12345678.
    Set(u"\\App", L"Number", REG_DWORD, std::string("\x78\x56\x34\x12", 4));
    Set(u"\\App", L"Big", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    Set(u"\\App", L"Blob", REG_BINARY, Sequence(300));
    // A zero-length value.
    Set(u"\\App", L"EmptyBlob", REG_BINARY, "");
    Set(u"\\App", L"None", REG_NONE, "\x01\x02");
    Set(u"\\App", L"BigEndian", REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x00\x09", 4));
    Set(u"\\App\\Recent\\Deep", L"Mru", REG_SZ, Sz(L"x"));
    // A key with neither values nor subkeys has to come back too.
    AddKey(u"\\App\\Empty key");
    // Outside App, so it must outlive the cleanup.
    Set(u"\\Sibling", L"Stays", REG_DWORD, std::string(4, '\1'));
    const std::vector<std::string> before = Describe(u"\\App");
    ASSERT_EQ(before.size(), 18u); // four keys and fourteen values, all read back

    // One rule line naming App as a key deletes it with all its subkeys and values.
    const RegKeyResult result = Run("RegKey1=" + RuleKey("\\App"));
    ASSERT_TRUE(result.findings.empty());
    ASSERT_EQ(result.items.size(), 1u);
    // The single item is the whole key, not one per value or subkey, written with the HKCU prefix.
    EXPECT_EQ(result.items[0].text, u"HKCU\\" + top_ + u"\\App");
    EXPECT_FALSE(Exists(u"\\App"));
    EXPECT_TRUE(Exists(u"\\Sibling"));

    ASSERT_EQ(ImportBackup(), 0u);
    // A byte-exact comparison: every type, name, data byte and key has to come back, in the same
    // order.
    EXPECT_EQ(Describe(u"\\App"), before);
}

TEST_F(RegistryCleaningTest, DeletesOneValueAndRegImportRestoresIt) {
    Set(u"\\App\\Settings", L"LastPath", REG_EXPAND_SZ, Sz(L"%UserProfile%\\Doc"));
    Set(u"\\App\\Settings", L"Width", REG_DWORD, std::string(4, '\2'));
    const std::vector<std::string> before = Describe(u"\\App");

    // The value name is lower case while the registry holds LastPath; the item reports the stored
    // spelling.
    const RegKeyResult result = Run("RegKey1=" + RuleKey("\\App\\Settings|lastpath"));
    ASSERT_TRUE(result.findings.empty());
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].text, u"HKCU\\" + top_ + u"\\App\\Settings|LastPath");
    const std::vector<std::string> after = Describe(u"\\App");
    // Only the one value is gone; Width and the key stay.
    EXPECT_EQ(after.size(), before.size() - 1);

    ASSERT_EQ(ImportBackup(), 0u);
    EXPECT_EQ(Describe(u"\\App"), before);
}

TEST_F(RegistryCleaningTest, KeepsTheChainDownToAnExcludedKeyAndRestoresTheRest) {
    Set(u"\\App", L"Version", REG_SZ, Sz(L"2"));
    Set(u"\\App\\Recent", L"File1", REG_SZ, Sz(L"a"));
    Set(u"\\App\\Settings", L"Width", REG_DWORD, std::string(4, '\2'));
    Set(u"\\App\\Settings\\Keep", L"Mine", REG_BINARY, "\x01");
    Set(u"\\App\\Settings\\Keep\\Inner", L"A", REG_BINARY, "\x02");
    const std::vector<std::string> before = Describe(u"\\App");

    const RegKeyResult result =
        Run("RegKey1=" + RuleKey("\\App") + "\nExcludeKey1=REG|" + RuleKey("\\App\\Settings\\Keep"));
    EXPECT_TRUE(result.findings.empty());
    // The three items are App's Version value, the whole Recent key and Settings' Width value.
    // App, Settings and Keep stay as the chain down to the excluded key.
    EXPECT_EQ(result.items.size(), 3u);
    // The indexes into before assume this order: 0 App, 1 Version, 2-3 Recent and File1, 4-5
    // Settings and Width, 6 Keep, 7 Mine, 8 Inner, 9 A.
    const std::vector<std::string> expectedAfter = {
        "\\App",   "\\App\\Settings", "\\App\\Settings\\Keep", before[7], "\\App\\Settings\\Keep\\Inner",
        before[9],
    };
    // Checks that order: the Keep|Mine path plus one space is 24 characters, so a different
    // enumeration stops here.
    ASSERT_EQ(before[7].substr(0, 24), "\\App\\Settings\\Keep|Mine ");
    EXPECT_EQ(Describe(u"\\App"), expectedAfter);

    ASSERT_EQ(ImportBackup(), 0u);
    // The import brings back the values and the key deleted around the chain.
    EXPECT_EQ(Describe(u"\\App"), before);
}

TEST_F(RegistryCleaningTest, AnalysisListsWhatTheCleanupThenDeletesAndTouchesNothing) {
    Set(u"\\App", L"Version", REG_SZ, Sz(L"2"));
    Set(u"\\App\\Recent", L"File1", REG_SZ, Sz(L"a"));
    Set(u"\\App\\Settings\\Keep", L"Mine", REG_BINARY, "\x01");
    // RegKey2 names a key that does not exist. Settings stays because it holds the excluded Keep,
    // so two items are expected: App's Version value and the Recent key.
    const std::string keys = "RegKey1=" + RuleKey("\\App") + "\nRegKey2=" + RuleKey("\\Gone") +
                             "\nExcludeKey1=REG|" + RuleKey("\\App\\Settings\\Keep");
    const std::vector<std::string> before = Describe(u"\\App");

    // Analysis lists the items but leaves the registry as it was and creates no backup file.
    const RegKeyResult analysis = Run(keys, CleanupMode::Analyse);
    EXPECT_EQ(Describe(u"\\App"), before);
    EXPECT_EQ(GetFileAttributesW(backupPath_.c_str()), INVALID_FILE_ATTRIBUTES);
    // The cleanup runs second on the same keys, so its items can be compared one by one, in order,
    // with what the analysis listed.
    const RegKeyResult cleanup = Run(keys);
    ASSERT_EQ(analysis.items.size(), 2u);
    ASSERT_EQ(cleanup.items.size(), analysis.items.size());
    for (size_t i = 0; i < analysis.items.size(); ++i) {
        EXPECT_EQ(analysis.items[i].text, cleanup.items[i].text);
        EXPECT_EQ(analysis.items[i].isValue, cleanup.items[i].isValue);
    }
    EXPECT_FALSE(Exists(u"\\App\\Recent"));
    EXPECT_TRUE(Exists(u"\\App\\Settings\\Keep"));
}

TEST_F(RegistryCleaningTest, TheBackupIsUtf16WithAMarkAndItsHeaderOnce) {
    Set(u"\\App\\One", L"A", REG_DWORD, std::string(4, '\1'));
    Set(u"\\App\\Two", L"B", REG_DWORD, std::string(4, '\2'));
    // A rule that matches nothing must not create the backup file.
    Run("RegKey1=" + RuleKey("\\App\\Gone"));
    EXPECT_EQ(GetFileAttributesW(backupPath_.c_str()), INVALID_FILE_ATTRIBUTES)
        << "made before it was needed";
    // Two more runs, each with its own RegBackupFile on the same path, write into one file.
    Run("RegKey1=" + RuleKey("\\App\\One"));
    Run("RegKey1=" + RuleKey("\\App\\Two"));

    const std::string bytes = BackupBytes();
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the UTF-16 little-endian byte-order mark.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::u16string text;
    // Starts after the mark and joins byte pairs low byte first; an odd last byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    const std::u16string key = u"HKEY_CURRENT_USER\\" + top_;
    // One header, then for each key its full HKEY_CURRENT_USER path in brackets and its values.
    // Each block ends with an empty line, all with CRLF. Four 0x01 bytes show as dword:01010101.
    EXPECT_EQ(text, u"Windows Registry Editor Version 5.00\r\n\r\n[" + key +
                        u"\\App\\One]\r\n\"A\"=dword:01010101\r\n\r\n[" + key +
                        u"\\App\\Two]\r\n\"B\"=dword:02020202\r\n\r\n");
}

TEST_F(RegistryCleaningTest, DeletesNothingWhenTheBackupCannotBeWritten) {
    Set(u"\\App\\Recent", L"File1", REG_SZ, Sz(L"a"));
    Set(u"\\App", L"Version", REG_SZ, Sz(L"2"));
    const std::vector<std::string> before = Describe(u"\\App");
    // This folder does not exist, so the backup cannot be opened. Run reads backupPath_ at call
    // time, so the change takes effect.
    backupPath_ = ToWide(temp_ / "missing folder\\backup.reg");

    const RegKeyResult result =
        Run("RegKey1=" + RuleKey("\\App\\Recent") + "\nRegKey2=" + RuleKey("\\App|Version"));
    // One BackupFailed finding for each rule line and no deletion at all.
    ASSERT_EQ(result.findings.size(), 2u);
    EXPECT_EQ(result.findings[0].problem, RegKeyProblem::BackupFailed);
    EXPECT_EQ(result.findings[1].problem, RegKeyProblem::BackupFailed);
    EXPECT_TRUE(result.items.empty());
    EXPECT_EQ(Describe(u"\\App"), before);
}

TEST_F(RegistryCleaningTest, RefusesProtectedKeysWithALineThatNamesTheEntryAndTheKey) {
    Set(u"\\App", L"Version", REG_SZ, Sz(L"2"));
    // RegKey1 is the parent of every test key and RegKey3 a system key, so both are refused. The
    // finding names the rule line as written, RegKey3, even though there is no RegKey2.
    const RegKeyResult result =
        Run("RegKey1=HKCU\\Software\\ZcTest\nRegKey3=HKLM\\SYSTEM\\CurrentControlSet");
    EXPECT_TRUE(result.items.empty());
    ASSERT_EQ(result.findings.size(), 2u);
    // Refusing the parent deletes nothing below it either.
    EXPECT_TRUE(Exists(u"\\App"));
    // The GBK line names the entry, the refused key and the rule line, has two spaces before the
    // entry name and ends in CRLF.
    EXPECT_EQ(RegKeyFindingLine(u"Registry Test *", result.findings[1]),
              "[ERROR]执行规则  Registry Test "
              "*时，受保护的注册表项不会被删除，已拒绝：HKLM\\SYSTEM\\CurrentControlSet，"
              "此位于 RegKey3\r\n");
}

// A symbolic link in the tree goes as a link: the key it leads to, here in
// HKLM, keeps its values and subkeys.
TEST_F(RegistryCleaningTest, DeletesALinkInTheTreeWithoutEnteringIt) {
    // The target sits in HKLM under the same relative path as top_. It is removed at the end of
    // this test, since TearDown clears only HKCU.
    const std::wstring target = WideOf(top_) + L"\\Target";
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (target + L"\\Below").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &created, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(created);
    // Bytes 1, 2, 3, 4 read back later as the little-endian DWORD 0x04030201.
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, target.c_str(), L"Precious", REG_DWORD, "\1\2\3\4", 4),
              ERROR_SUCCESS);
    Set(u"\\App", L"Version", REG_SZ, Sz(L"2"));
    HKEY link = nullptr;
    // REG_OPTION_CREATE_LINK with KEY_CREATE_LINK makes Link a symbolic link key.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, WideOf(top_ + u"\\App\\Link").c_str(), 0, nullptr,
                              REG_OPTION_CREATE_LINK, KEY_WRITE | KEY_CREATE_LINK, nullptr, &link, nullptr),
              ERROR_SUCCESS);
    // Link targets use the native \REGISTRY\MACHINE form of HKLM.
    const std::wstring targetName = L"\\REGISTRY\\MACHINE\\" + target;
    // The target is stored as REG_LINK under SymbolicLinkValue, sized without an ending zero.
    ASSERT_EQ(RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                             reinterpret_cast<const BYTE*>(targetName.data()),
                             static_cast<DWORD>(targetName.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(link);
    // Opening Below through HKCU shows the link leads into HKLM before the cleanup runs.
    ASSERT_TRUE(Exists(u"\\App\\Link\\Below")) << "the link does not lead to its target";

    // Deleting App has to remove the link key itself as part of one item, while Precious and Below
    // under the HKLM target survive.
    const RegKeyResult result = Run("RegKey1=" + RuleKey("\\App"));
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(result.items.size(), 1u);
    EXPECT_FALSE(Exists(u"\\App"));
    DWORD precious = 0;
    DWORD size = sizeof precious;
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, target.c_str(), L"Precious", RRF_RT_REG_DWORD, nullptr,
                           &precious, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(precious, 0x04030201u);
    HKEY below = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (target + L"\\Below").c_str(), 0, KEY_READ, &below),
              ERROR_SUCCESS);
    RegCloseKey(below);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, WideOf(top_).c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, WideOf(top_).c_str());
}

// The program's own width never decides which HKLM it cleans: the key goes
// from the 64-bit view, its twin in the 32-bit view stays.
TEST_F(RegistryCleaningTest, CleansHklmInItsSixtyFourBitView) {
    const std::wstring key = WideOf(top_);
    // The same path is created in both the 64-bit and the 32-bit view of HKLM.
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr,
                                  &created, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(created);
    }
    // The rule names HKLM with no view; the checks below show which view the cleaner used.
    const RegKeyResult result = Run("RegKey1=HKLM\\" + ToGbk(key));
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(result.items.size(), 1u);
    const auto exists = [&key](REGSAM view) {
        HKEY opened = nullptr;
        const bool found =
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) == ERROR_SUCCESS;
        if (found) {
            RegCloseKey(opened);
        }
        return found;
    };
    EXPECT_FALSE(exists(KEY_WOW64_64KEY));
    EXPECT_TRUE(exists(KEY_WOW64_32KEY));
    // Removes what is left in both views; the 64-bit key is normally gone already, so results are
    // ignored.
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), view, 0);
    }
}

TEST(RegKeyFindingLineTest, WritesEachProblemInGbkAndReplacesWhatGbkLacks) {
    const struct {
        RegKeyProblem problem;
        const char* line;
    } cases[] = {
        {RegKeyProblem::Refused,
         "[ERROR]执行规则  清理 \xa8\xa6 ?*时，受保护的注册表项不会被删除，已拒绝：HKCU\\"
         "Software\\V|名，此位于 RegKey2\r\n"},
        {RegKeyProblem::Unreadable, "[ERROR]执行规则  清理 \xa8\xa6 ?*时，注册表项无法读取，未删除：HKCU\\"
                                    "Software\\V|名，此位于 RegKey2\r\n"},
        {RegKeyProblem::BackupFailed,
         "[ERROR]执行规则  清理 \xa8\xa6 ?*时，注册表备份文件无法写入，未删除：HKCU\\"
         "Software\\V|名，此位于 RegKey2\r\n"},
        {RegKeyProblem::DeleteFailed, "[ERROR]执行规则  清理 \xa8\xa6 ?*时，注册表项删除失败：HKCU\\"
                                      "Software\\V|名，此位于 RegKey2\r\n"},
    };
    for (const auto& test : cases) {
        // Every case uses the same rule line and key, so the expected lines differ only in the
        // phrase for the problem.
        const RegKeyFinding finding{test.problem, "RegKey2", u"HKCU\\Software\\V|\u540d"};
        // The letter just before * comes out as ? in every expected line.
        EXPECT_EQ(RegKeyFindingLine(u"\u6e05\u7406 \u00e9 \u0151*", finding), test.line);
    }
}

} // namespace
} // namespace zc
