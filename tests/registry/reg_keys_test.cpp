// RegKeys against a registry in memory: keys with everything below them,
// single values, the keys an ExcludeKey keeps, missing keys, refusals, a
// backup that comes first or stops the deletion, and an analysis that lists
// exactly what a cleanup deletes.
#include "cleaner/winapp2/reg_keys.h"
#include "common/winapp2/reader.h"
#include "tests/registry/memory_registry.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// Narrows to bytes so results compare with string literals; any non-ASCII unit becomes '?'.
std::string Ascii(const std::u16string& text) {
    std::string ascii;
    for (const char16_t c : text) {
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return ascii;
}

// Applies Ascii to each element, so Contents() can be compared with a list of literals.
std::vector<std::string> Ascii(const std::vector<std::u16string>& texts) {
    std::vector<std::string> ascii;
    for (const std::u16string& text : texts) {
        ascii.push_back(Ascii(text));
    }
    return ascii;
}

// Lists the result's items in their own order as "key ..." or "value ...", followed by the item's
// text.
std::vector<std::string> Items(const RegKeyResult& result) {
    std::vector<std::string> items;
    for (const RegistryItem& item : result.items) {
        items.push_back((item.isValue ? "value " : "key ") + Ascii(item.text));
    }
    return items;
}

// kNames is indexed by the problem's integer value, so its order must follow the order of that
// enum's members.
std::vector<std::string> Findings(const RegKeyResult& result) {
    static const char* const kNames[] = {"refused", "unreadable", "backup failed", "delete failed",
                                         "needs admin"};
    std::vector<std::string> findings;
    for (const RegKeyFinding& finding : result.findings) {
        // Each finding reads as the problem, the entry's own line name (such as RegKey1), then the
        // target text.
        findings.push_back(std::string(kNames[static_cast<int>(finding.problem)]) + " " + finding.label +
                           " " + Ascii(finding.target));
    }
    return findings;
}

// Wraps the key lines in a one-entry winapp2 text with a header and LangSecRef. If no entry
// parses, the size check fails and at(0) throws, rather than reading past the end.
winapp2::Entry EntryOf(const std::string& keys) {
    const winapp2::Library library = winapp2::ReadWinapp2("[Vendor App *]\nLangSecRef=3021\n" + keys);
    EXPECT_EQ(library.entries.size(), 1u);
    return library.entries.at(0);
}

// Vendor\App with values, subkeys two levels deep, and a sibling.
MemoryRegistry SampleRegistry() {
    // SetValue also brings in every key above the one named, as the full Contents() list in
    // KeepsTheChainDownToAnExcludedKey shows: HKCU and HKCU\Software are both present.
    MemoryRegistry registry;
    registry.SetValue(u"HKCU\\Software\\Vendor\\App", {u"Version", 1, TextBytes(u"2.0")});
    registry.SetValue(u"HKCU\\Software\\Vendor\\App\\Recent", {u"File1", 1, TextBytes(u"C:\\a.txt")});
    // A value with an empty name is the default value. Its four 0x01 bytes come back in the backup
    // as @=dword:01010101.
    registry.SetValue(u"HKCU\\Software\\Vendor\\App\\Recent\\Deep", {u"", 4, std::string(4, '\1')});
    registry.SetValue(u"HKCU\\Software\\Vendor\\App\\Settings", {u"LastPath", 1, TextBytes(u"C:\\x")});
    registry.SetValue(u"HKCU\\Software\\Vendor\\App\\Settings", {u"Width", 4, std::string(4, '\2')});
    registry.SetValue(u"HKCU\\Software\\Vendor\\App\\Settings\\Keep", {u"Mine", 3, "\x01\x02"});
    registry.SetValue(u"HKCU\\Software\\Vendor\\App\\Settings\\Keep\\Inner", {u"A", 3, "\x03"});
    registry.SetValue(u"HKCU\\Software\\Vendor\\App\\Settings\\Other", {u"B", 3, "\x04"});
    registry.SetValue(u"HKCU\\Software\\Vendor\\Sibling", {u"C", 3, "\x05"});
    return registry;
}

// Removes every occurrence of each listed entry and keeps the rest in order, so an expected state
// reads as "before, minus these".
std::vector<std::u16string> Without(std::vector<std::u16string> contents,
                                    const std::vector<std::u16string>& removed) {
    for (const std::u16string& gone : removed) {
        contents.erase(std::remove(contents.begin(), contents.end(), gone), contents.end());
    }
    return contents;
}

TEST(RegKeysTest, DeletesAKeyWithEverythingBelowItAfterBackingItUp) {
    MemoryRegistry registry = SampleRegistry();
    const std::vector<std::u16string> before = registry.Contents();
    MemoryBackup backup;
    // onAppend runs before the backup text is stored. Finding Deep still present then shows that
    // the whole tree is backed up before anything of it is deleted.
    backup.onAppend = [&registry] {
        EXPECT_TRUE(registry.HasKey(u"HKCU\\Software\\Vendor\\App\\Recent\\Deep"));
    };
    const RegKeyResult result = RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\\Recent"),
                                           CleanupMode::Clean, registry, backup);
    // Only the named key is listed, not the subkeys and values that went with it.
    EXPECT_EQ(Items(result), std::vector<std::string>{"key HKCU\\Software\\Vendor\\App\\Recent"});
    EXPECT_TRUE(result.findings.empty());
    // Contents() writes a value as "key|name", so Deep's default value appears as "...Deep|" with
    // nothing after the bar.
    EXPECT_EQ(registry.Contents(), Without(before, {u"HKCU\\Software\\Vendor\\App\\Recent",
                                                    u"HKCU\\Software\\Vendor\\App\\Recent|File1",
                                                    u"HKCU\\Software\\Vendor\\App\\Recent\\Deep",
                                                    u"HKCU\\Software\\Vendor\\App\\Recent\\Deep|"}));
    // The backup holds one block for each key in the tree, the parent before its subkey.
    // Backslashes in text are doubled: C:\a.txt becomes "C:\\a.txt".
    EXPECT_EQ(Ascii(backup.text), "[HKEY_CURRENT_USER\\Software\\Vendor\\App\\Recent]\r\n"
                                  "\"File1\"=\"C:\\\\a.txt\"\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Vendor\\App\\Recent\\Deep]\r\n"
                                  "@=dword:01010101\r\n\r\n");
}

TEST(RegKeysTest, DeletesOneValueFoundWithoutRegardToCase) {
    MemoryRegistry registry = SampleRegistry();
    const std::vector<std::u16string> before = registry.Contents();
    MemoryBackup backup;
    // The key and the value name are spelled in lowercase here; the lookup finds them anyway.
    const RegKeyResult result = RunRegKeys(EntryOf("RegKey1=HKCU\\software\\vendor\\app\\Settings|lastpath"),
                                           CleanupMode::Clean, registry, backup);
    // The item keeps the entry's spelling of the key, but the value name as the registry stores
    // it, LastPath.
    EXPECT_EQ(Items(result),
              std::vector<std::string>{"value HKCU\\software\\vendor\\app\\Settings|LastPath"});
    EXPECT_EQ(registry.Contents(), Without(before, {u"HKCU\\Software\\Vendor\\App\\Settings|LastPath"}));
    // The backup header also uses the entry's spelling of the key path.
    EXPECT_EQ(Ascii(backup.text), "[HKEY_CURRENT_USER\\software\\vendor\\app\\Settings]\r\n"
                                  "\"LastPath\"=\"C:\\\\x\"\r\n\r\n");
}

// The exclusion uses the long root name and different case, and must still match Settings\Keep.
TEST(RegKeysTest, KeepsTheChainDownToAnExcludedKey) {
    MemoryRegistry registry = SampleRegistry();
    MemoryBackup backup;
    const RegKeyResult result =
        RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\n"
                           "ExcludeKey1=REG|HKEY_CURRENT_USER\\Software\\Vendor\\App\\SETTINGS\\Keep"),
                   CleanupMode::Clean, registry, backup);
    // Deleting App whole would take Keep with it, so App and Settings survive as keys. Only their
    // values and their other subkeys (Version, Recent, LastPath, Width, Other) are deleted.
    EXPECT_EQ(Items(result), (std::vector<std::string>{
                                 "value HKCU\\Software\\Vendor\\App|Version",
                                 "key HKCU\\Software\\Vendor\\App\\Recent",
                                 "value HKCU\\Software\\Vendor\\App\\Settings|LastPath",
                                 "value HKCU\\Software\\Vendor\\App\\Settings|Width",
                                 "key HKCU\\Software\\Vendor\\App\\Settings\\Other",
                             }));
    // App and Settings remain with no values; Keep with everything below it, and the untouched
    // Sibling, are left as they were.
    EXPECT_EQ(Ascii(registry.Contents()), (std::vector<std::string>{
                                              "HKCU",
                                              "HKCU\\Software",
                                              "HKCU\\Software\\Vendor",
                                              "HKCU\\Software\\Vendor\\App",
                                              "HKCU\\Software\\Vendor\\App\\Settings",
                                              "HKCU\\Software\\Vendor\\App\\Settings\\Keep",
                                              "HKCU\\Software\\Vendor\\App\\Settings\\Keep|Mine",
                                              "HKCU\\Software\\Vendor\\App\\Settings\\Keep\\Inner",
                                              "HKCU\\Software\\Vendor\\App\\Settings\\Keep\\Inner|A",
                                              "HKCU\\Software\\Vendor\\Sibling",
                                              "HKCU\\Software\\Vendor\\Sibling|C",
                                          }));
    // Nothing of the kept key reaches the backup.
    EXPECT_EQ(Ascii(backup.text).find("Keep"), std::string::npos);
}

TEST(RegKeysTest, KeepsWhatAnExclusionCoversWhole) {
    // Each exclusion covers the Settings target whole: exactly, through its parent App, or in
    // lowercase with a trailing backslash.
    for (const std::string exclusion :
         {"HKCU\\Software\\Vendor\\App\\Settings", "HKCU\\Software\\Vendor\\App",
          "hkcu\\software\\vendor\\app\\settings\\"}) {
        MemoryRegistry registry = SampleRegistry();
        const std::vector<std::u16string> before = registry.Contents();
        MemoryBackup backup;
        const RegKeyResult result = RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\\Settings\n"
                                                       "RegKey2=HKCU\\Software\\Vendor\\App\\Settings|Width\n"
                                                       "ExcludeKey1=REG|" +
                                                       exclusion),
                                               CleanupMode::Clean, registry, backup);
        // Both the key and the value inside it are skipped silently: no item, no finding and no
        // backup text.
        EXPECT_TRUE(result.items.empty()) << exclusion;
        EXPECT_TRUE(result.findings.empty()) << exclusion;
        EXPECT_EQ(registry.Contents(), before) << exclusion;
        EXPECT_TRUE(backup.text.empty()) << exclusion;
    }
}

// Settings2 only begins with the same letters and is not a path above Settings, and the HKLM path
// lies in another root, so neither keeps anything and Settings is deleted whole.
TEST(RegKeysTest, AnExclusionElsewhereChangesNothing) {
    MemoryRegistry registry = SampleRegistry();
    MemoryBackup backup;
    const RegKeyResult result =
        RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\\Settings\n"
                           "ExcludeKey1=REG|HKCU\\Software\\Vendor\\App\\Settings2\n"
                           "ExcludeKey2=REG|HKLM\\Software\\Vendor\\App\\Settings\\Keep"),
                   CleanupMode::Clean, registry, backup);
    EXPECT_EQ(Items(result), std::vector<std::string>{"key HKCU\\Software\\Vendor\\App\\Settings"});
    EXPECT_FALSE(registry.HasKey(u"HKCU\\Software\\Vendor\\App\\Settings"));
}

// These are a missing key, a value in a missing key, a missing value, and Recent with an empty
// value name, which it has no value for. None of them produces an item, a finding or any backup
// text, and the registry is unchanged.
TEST(RegKeysTest, MissingKeysAndValuesAreNoErrors) {
    MemoryRegistry registry = SampleRegistry();
    const std::vector<std::u16string> before = registry.Contents();
    MemoryBackup backup;
    const RegKeyResult result = RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\Gone\n"
                                                   "RegKey2=HKCU\\Software\\Vendor\\Gone|Value\n"
                                                   "RegKey3=HKCU\\Software\\Vendor\\App|Gone\n"
                                                   "RegKey4=HKCU\\Software\\Vendor\\App\\Recent|\n"),
                                           CleanupMode::Clean, registry, backup);
    EXPECT_TRUE(result.items.empty());
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(registry.Contents(), before);
    EXPECT_TRUE(backup.text.empty());
}

// The guard's refusals become "refused" findings labelled with the entry's own line names.
// Processing goes on, so RegKey5 (after the gap in numbering) is still deleted.
TEST(RegKeysTest, RefusesWhatTheGuardRefusesAndGoesOn) {
    MemoryRegistry registry = SampleRegistry();
    registry.SetValue(u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                      {u"App", 1, TextBytes(u"a.exe")});
    const std::vector<std::u16string> before = registry.Contents();
    MemoryBackup backup;
    const RegKeyResult result =
        RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\n"
                           "RegKey2=HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run|App\n"
                           "RegKey5=HKCU\\Software\\Vendor\\App\\Settings|Width\n"),
                   CleanupMode::Clean, registry, backup);
    EXPECT_EQ(Findings(result),
              (std::vector<std::string>{
                  "refused RegKey1 HKCU\\Software\\Vendor",
                  "refused RegKey2 HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run|App",
              }));
    EXPECT_EQ(Items(result), std::vector<std::string>{"value HKCU\\Software\\Vendor\\App\\Settings|Width"});
    EXPECT_EQ(registry.Contents(), Without(before, {u"HKCU\\Software\\Vendor\\App\\Settings|Width"}));
}

// With the backup failing, each target that exists gets a "backup failed" finding and nothing is
// deleted. RegKey3 names a missing key, so it has nothing to back up and reports nothing.
TEST(RegKeysTest, DeletesNothingWhenTheBackupCannotBeWritten) {
    MemoryRegistry registry = SampleRegistry();
    const std::vector<std::u16string> before = registry.Contents();
    MemoryBackup backup;
    backup.fails = true;
    const RegKeyResult result = RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\\Recent\n"
                                                   "RegKey2=HKCU\\Software\\Vendor\\App|Version\n"
                                                   "RegKey3=HKCU\\Software\\Vendor\\App\\Gone\n"),
                                           CleanupMode::Clean, registry, backup);
    EXPECT_EQ(Findings(result), (std::vector<std::string>{
                                    "backup failed RegKey1 HKCU\\Software\\Vendor\\App\\Recent",
                                    "backup failed RegKey2 HKCU\\Software\\Vendor\\App|Version",
                                }));
    EXPECT_TRUE(result.items.empty());
    EXPECT_EQ(registry.Contents(), before);
}

// Deep lies inside Recent and Keep lies inside Settings. Recent is reported as "backup failed" and
// Settings as "unreadable", and no part of either tree is deleted or written to the backup.
TEST(RegKeysTest, DeletesNothingOfATreeItCannotReadWhole) {
    MemoryRegistry registry = SampleRegistry();
    registry.DenyReading(u"HKCU\\Software\\Vendor\\App\\Recent\\Deep");
    registry.DenyReading(u"HKCU\\Software\\Vendor\\App\\Settings\\Keep");
    const std::vector<std::u16string> before = registry.Contents();
    MemoryBackup backup;
    const RegKeyResult result =
        RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\\Recent\n"
                           "RegKey2=HKCU\\Software\\Vendor\\App\\Settings\n"
                           "ExcludeKey1=REG|HKCU\\Software\\Vendor\\App\\Settings\\Keep\\Inner\n"),
                   CleanupMode::Clean, registry, backup);
    EXPECT_EQ(Findings(result), (std::vector<std::string>{
                                    "backup failed RegKey1 HKCU\\Software\\Vendor\\App\\Recent",
                                    "unreadable RegKey2 HKCU\\Software\\Vendor\\App\\Settings",
                                }));
    EXPECT_TRUE(result.items.empty());
    EXPECT_EQ(registry.Contents(), before);
    EXPECT_TRUE(backup.text.empty());
}

// A key that refuses deletion deep in Recent gives RegKey1 a "delete failed" finding; Recent is
// not listed as an item and Deep stays. RegKey2 is still carried out.
TEST(RegKeysTest, ReportsWhatCouldNotBeDeletedAndDeletesTheRest) {
    MemoryRegistry registry = SampleRegistry();
    registry.DenyDeleting(u"HKCU\\Software\\Vendor\\App\\Recent\\Deep");
    MemoryBackup backup;
    const RegKeyResult result = RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\\Recent\n"
                                                   "RegKey2=HKCU\\Software\\Vendor\\App\\Settings\n"),
                                           CleanupMode::Clean, registry, backup);
    EXPECT_EQ(Findings(result),
              std::vector<std::string>{"delete failed RegKey1 HKCU\\Software\\Vendor\\App\\Recent"});
    EXPECT_EQ(Items(result), std::vector<std::string>{"key HKCU\\Software\\Vendor\\App\\Settings"});
    EXPECT_TRUE(registry.HasKey(u"HKCU\\Software\\Vendor\\App\\Recent\\Deep"));
    EXPECT_FALSE(registry.HasKey(u"HKCU\\Software\\Vendor\\App\\Settings"));
}

TEST(RegKeysTest, WhatThisAccountMayNotDeleteIsNeitherBackedUpNorDeletedNorCounted) {
    // In both modes, a refusal of rights must be found before any backup or deletion.
    for (const CleanupMode mode : {CleanupMode::Analyse, CleanupMode::Clean}) {
        MemoryRegistry registry = SampleRegistry();
        // A key deep in a tree keeps the whole tree; a machine's key stays as it is.
        registry.DenyRights(u"HKCU\\Software\\Vendor\\App\\Recent\\Deep");
        registry.SetValue(u"HKLM\\Software\\Vendor\\Machine", {u"M", 3, "\x06"});
        registry.DenyRights(u"HKLM\\Software\\Vendor\\Machine");
        MemoryBackup backup;
        const RegKeyResult result = RunRegKeys(EntryOf("RegKey1=HKCU\\Software\\Vendor\\App\\Recent\n"
                                                       "RegKey2=HKLM\\Software\\Vendor\\Machine|M\n"
                                                       "RegKey3=HKCU\\Software\\Vendor\\App\\Settings\n"),
                                               mode, registry, backup);
        EXPECT_EQ(Findings(result),
                  (std::vector<std::string>{"needs admin RegKey1 HKCU\\Software\\Vendor\\App\\Recent",
                                            "needs admin RegKey2 HKLM\\Software\\Vendor\\Machine|M"}));
        EXPECT_EQ(Items(result), std::vector<std::string>{"key HKCU\\Software\\Vendor\\App\\Settings"});
        EXPECT_EQ(Ascii(backup.text).find("Recent"), std::string::npos);
        EXPECT_EQ(Ascii(backup.text).find("Machine"), std::string::npos);
        EXPECT_TRUE(registry.HasKey(u"HKCU\\Software\\Vendor\\App\\Recent"));
        EXPECT_TRUE(registry.HasValue(u"HKLM\\Software\\Vendor\\Machine", u"M"));
        // Settings goes only in Clean mode; in Analyse mode it is listed but stays.
        EXPECT_EQ(registry.HasKey(u"HKCU\\Software\\Vendor\\App\\Settings"), mode == CleanupMode::Analyse);
    }
}

// HKCR is read as this user's classes under HKCU\Software\Classes. The same path under HKLM stays,
// and the item is reported with its HKCU spelling.
TEST(RegKeysTest, ClassesAreThisUsersAndTheBackupKeepsHkcuApart) {
    MemoryRegistry registry;
    registry.SetValue(u"HKCU\\Software\\Classes\\.zcx\\OpenWithList\\Zc", {u"", 1, TextBytes(u"ZcFile")});
    registry.SetValue(u"HKLM\\Software\\Classes\\.zcx\\OpenWithList\\Zc",
                      {u"", 1, TextBytes(u"MachineFile")});
    registry.SetValue(u"HKLM\\Software\\Vendor\\Other", {u"O", 3, "\x07"});
    MemoryBackup backup;
    const RegKeyResult result =
        RunRegKeys(EntryOf("RegKey1=HKCR\\.zcx\\OpenWithList\\Zc\nRegKey2=HKLM\\Software\\Vendor\\Other\n"),
                   CleanupMode::Clean, registry, backup);
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(Items(result), (std::vector<std::string>{"key HKCU\\Software\\Classes\\.zcx\\OpenWithList\\Zc",
                                                       "key HKLM\\Software\\Vendor\\Other"}));
    EXPECT_FALSE(registry.HasKey(u"HKCU\\Software\\Classes\\.zcx\\OpenWithList\\Zc"));
    EXPECT_TRUE(registry.HasKey(u"HKLM\\Software\\Classes\\.zcx\\OpenWithList\\Zc"));
    // userText receives only the blocks of HKCU keys, while text receives every block, including
    // HKLM's.
    EXPECT_NE(Ascii(backup.userText).find("[HKEY_CURRENT_USER\\Software\\Classes\\.zcx\\OpenWithList\\Zc]"),
              std::string::npos);
    EXPECT_EQ(Ascii(backup.userText).find("HKEY_LOCAL_MACHINE"), std::string::npos);
    EXPECT_NE(Ascii(backup.text).find("[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Other]"), std::string::npos);
}

// Each entry runs on two fresh copies of the sample, once in each mode. The same backup is shared,
// which works because the analysis leaves it empty.
TEST(RegKeysTest, AnalysisListsExactlyWhatTheCleanupDeletes) {
    const std::string entries[] = {
        "RegKey1=HKCU\\Software\\Vendor\\App\\Recent\nRegKey2=HKCU\\Software\\Vendor\\App\\Settings|Width",
        "RegKey1=HKCU\\Software\\Vendor\\App\nExcludeKey1=REG|"
        "HKCU\\Software\\Vendor\\App\\Settings\\Keep\\Inner",
        "RegKey1=HKCU\\Software\\Vendor\\App\\Settings|LASTPATH\nRegKey2="
        "HKCU\\Software\\Vendor\\App\\Settings",
        "RegKey1=HKCU\\Software\\Vendor\nRegKey2=HKCU\\Software\\Vendor\\Gone\nRegKey3="
        "HKCU\\Software\\Vendor\\Sibling",
    };
    for (const std::string& keys : entries) {
        const winapp2::Entry entry = EntryOf(keys);
        MemoryRegistry analysed = SampleRegistry();
        MemoryRegistry cleaned = SampleRegistry();
        const std::vector<std::u16string> before = analysed.Contents();
        MemoryBackup backup;
        const RegKeyResult analysis = RunRegKeys(entry, CleanupMode::Analyse, analysed, backup);
        EXPECT_EQ(analysed.Contents(), before) << keys;
        EXPECT_TRUE(backup.text.empty()) << keys;
        const RegKeyResult cleanup = RunRegKeys(entry, CleanupMode::Clean, cleaned, backup);
        EXPECT_EQ(Items(analysis), Items(cleanup)) << keys;
        EXPECT_EQ(Findings(analysis), Findings(cleanup)) << keys;
        // Each entry deletes something, so the equal lists are never both trivially empty.
        EXPECT_FALSE(analysis.items.empty()) << keys;
        EXPECT_NE(cleaned.Contents(), before) << keys;
    }
}

} // namespace
} // namespace zc

namespace zc {
namespace {

// The result is dereferenced without a check, so every kept text given here must parse, including
// the long root name and the bare HKCU.
winapp2::RegistryPath KeyOf(const std::u16string& text) {
    return *winapp2::ParseRegistryPath(text);
}

TEST(RegKeysTest, TheKeepListKeepsItsKeysFromEveryEntryAndCountsWhatItKept) {
    // These are the same items as when Settings\Keep is excluded by the entry itself.
    const std::vector<std::string> chain = {
        "value HKCU\\Software\\Vendor\\App|Version",
        "key HKCU\\Software\\Vendor\\App\\Recent",
        "value HKCU\\Software\\Vendor\\App\\Settings|LastPath",
        "value HKCU\\Software\\Vendor\\App\\Settings|Width",
        "key HKCU\\Software\\Vendor\\App\\Settings\\Other",
    };
    const struct {
        std::string keys;
        std::u16string kept;
        std::vector<std::string> items;
        // This is 1 when the keep list stopped something of the entry, and 0 when it stopped
        // nothing, including when the entry's own exclusion already kept the target.
        std::uint64_t keptByList;
    } cases[] = {
        {"RegKey1=HKCU\\Software\\Vendor\\App", u"HKCU\\Software\\Vendor\\App\\Settings\\Keep", chain, 1},
        {"RegKey1=HKCU\\Software\\Vendor\\App", u"hkey_current_user\\software\\vendor\\app\\settings\\KEEP",
         chain, 1},
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings", u"HKCU\\Software\\Vendor\\App", {}, 1},
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings", u"HKCU\\Software\\Vendor\\App\\Settings", {}, 1},
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings|Width",
         u"HKCU\\Software\\Vendor\\App\\Settings",
         {},
         1},
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings|Missing", u"HKCU\\Software\\Vendor\\App", {}, 0},
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Missing", u"HKCU\\Software\\Vendor\\App", {}, 0},
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings", u"HKCU", {}, 1},
        // The entry's own exclusion keeps it first: the list kept nothing more.
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings\nExcludeKey1=REG|HKCU\\Software\\Vendor\\App",
         u"HKCU\\Software\\Vendor\\App\\Settings",
         {},
         0},
        // Keys that only begin like the target, or lie in another root, keep nothing of it.
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings",
         u"HKCU\\Software\\Vendor\\App\\Sett",
         {"key HKCU\\Software\\Vendor\\App\\Settings"},
         0},
        {"RegKey1=HKCU\\Software\\Vendor\\App\\Settings",
         u"HKLM\\Software\\Vendor\\App\\Settings",
         {"key HKCU\\Software\\Vendor\\App\\Settings"},
         0},
    };
    for (const auto& c : cases) {
        for (const CleanupMode mode : {CleanupMode::Analyse, CleanupMode::Clean}) {
            SCOPED_TRACE(c.keys + " keeping " + Ascii(c.kept) +
                         (mode == CleanupMode::Clean ? " (clean)" : ""));
            MemoryRegistry registry = SampleRegistry();
            // Records whether the kept key exists beforehand (the "Sett" and HKLM paths do not),
            // so that the check after the run also holds for keys that never existed.
            const bool keptThere = registry.HasKey(c.kept);
            MemoryBackup backup;
            // The fifth argument is the keep list that applies to every entry.
            const RegKeyResult result = RunRegKeys(EntryOf(c.keys), mode, registry, backup, {KeyOf(c.kept)});
            EXPECT_EQ(Items(result), c.items);
            EXPECT_EQ(result.keptByList, c.keptByList);
            // Keeping something is never a finding.
            EXPECT_TRUE(result.findings.empty());
            EXPECT_EQ(registry.HasKey(c.kept), keptThere);
        }
    }
}

} // namespace
} // namespace zc
