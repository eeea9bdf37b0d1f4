/*
 * Tests how ImportPackage brings in a sealed .zcp rule package, with a recording UI that answers
 * the file dialog and collects every message shown. Each test places package bytes in an "in"
 * folder beside a fresh program layout, imports them, and compares the messages and the whole
 * folder tree (TreeOf) to what it expects. A refused package must leave the tree as it was, except
 * for the placed file. An accepted one is registered in the sealed lists under Bin\Config, has its
 * type written to Rules.zcd, is copied to Rules\Bukkit, and has its Main.zcc and Member.zcc copied
 * into Rules\<type>\<name> when that type folder exists.
 */
#include "cleaner/packages/import_package.h"

#include "cleaner/packages/load_pass_mark.h"
#include "cleaner/packages/load_password.h"
#include "cleaner/store/cleaner_core.h"
#include "common/rule_package.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "tests/common/zip_fixture.h"
#include "tests/packages/package_files.h"
#include "tests/support/transfer_probe.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::Messages;
using testing::PackageBytes;
using testing::PackageMembers;
using testing::RuleSpec;

// These are the exact texts and captions ImportPackage shows. Messages compares in order, text and
// caption alike, so an extra or reordered message fails a test.
const testing::ShownMessage kNotAPackage{"请选择以.zcp结尾的ZC-Rules文件", "Error"};
const testing::ShownMessage kDamaged{"该配置文件已损坏，若多次导入均报错则说明文件彻底损坏", "Error"};
const testing::ShownMessage kUnusableName{"该配置文件的规则名称或类型不能用作文件夹名，已拒绝导入！",
                                          "Error"};
const testing::ShownMessage kNameCutInList{"该配置文件的规则名称含有“&&”或以“&”结尾，已拒绝导入！", "Error"};
const testing::ShownMessage kDuplicate{"该配置文件在库中同名配置文件，已拒绝导入！", "Error"};
const testing::ShownMessage kListUnreadable{"规则库的配置文件无法读取（可能被其他程序占用），已拒绝导入！",
                                            "Error"};
// A locked package shows this before its password window. After the password is verified, the next
// import shows kPasswordVerified and then kImported.
const testing::ShownMessage kPasswordNeeded{"请在接下来的窗口中提供密码\r\n输入密码后请重新导入！", "Tips"};
const testing::ShownMessage kPasswordVerified{"已验证密码，单击确定继续导入！", "Tips"};
const testing::ShownMessage kImported{"已导入！", "Error"};

class ImportPackageTest : public ::testing::Test {
  protected:
    // CreateLayout makes the folders the import writes to. LoadPassVerified is state kept for the
    // whole process, so without clearing it a password verified in one test would carry into the
    // next.
    void SetUp() override {
        core_.CreateLayout();
        CreateOneDirectory(folder_ / "in");
        LoadPassVerified().clear();
    }

    // Package files go in "in", outside Rules and Bin, so in TreeOf they show up only as
    // "in\\<name>" entries.
    std::string Place(const std::string& fileName, const std::string& bytes) {
        const std::string path = folder_ / "in\\" + fileName;
        WriteFileBytes(path, bytes);
        return path;
    }

    // Old messages are cleared so the result holds only this import's messages. An empty
    // chosenFile is what the cancelled-dialog test passes.
    Messages Import(const std::string& path) {
        ui_.messages.clear();
        ui_.chosenFile = path;
        ImportPackage(core_, ui_);
        return ui_.messages;
    }

    // The file is named after the rule, so the default RuleSpec is placed as Chrome.zcp.
    Messages ImportRule(const RuleSpec& rule) {
        return Import(Place(rule.name + ".zcp", PackageBytes(rule)));
    }

    // Imports the bytes as a package that must be refused with the message:
    // nothing changes but the package file placed for it.
    void ExpectRefused(const std::string& bytes, const testing::ShownMessage& message,
                       const std::string& label) {
        // The snapshot is taken before the file is placed, so the expected tree is the snapshot
        // plus exactly that file and its bytes. A file left by an earlier call under the same name
        // is already in the snapshot and is simply overwritten, so the helper can be called
        // repeatedly.
        const auto before = testing::TreeOf(folder_.Path());
        const std::string path = Place("refused.zcp", bytes);
        auto expected = before;
        expected["in\\refused.zcp"] = bytes;
        EXPECT_EQ(Import(path), Messages{message}) << label;
        EXPECT_EQ(testing::TreeOf(folder_.Path()), expected) << label;
    }

    // The registration lists are sealed, so they are read through the core. After one Program
    // import their text is "\r\n&&Chrome&&".
    std::string Registrations() const { return core_.ReadSealedText(folder_ / "Bin\\Config\\Config.zcd"); }
    std::string ProgramRegistrations() const {
        return core_.ReadSealedText(folder_ / "Bin\\Config\\ConfigProgram.zcd");
    }
    // Unlike the lists, Rules.zcd is read as a plain INI file.
    std::string RulesValue(const std::string& section, const std::string& key) const {
        return ReadIniValue(folder_ / "Bin\\Config\\Rules.zcd", section, key);
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    testing::RecordingUserInterface ui_;
};

// Only the lower-case ".zcp" extension is accepted. ".ZCP", ".Zcp", ".zip", ".zc" and the empty
// path all get the same message.
TEST_F(ImportPackageTest, RefusesACancelledDialogAndOtherExtensions) {
    const std::string valid = PackageBytes(RuleSpec{});
    const std::string paths[] = {"", Place("Chrome.ZCP", valid), Place("Chrome.Zcp", valid),
                                 Place("Chrome.zip", SealBytes("x", kPackageKey)), Place("Chrome.zc", valid)};
    // The snapshot comes after every file is placed, so each refused path must leave the tree
    // exactly as it is.
    const auto before = testing::TreeOf(folder_.Path());
    for (const std::string& path : paths) {
        EXPECT_EQ(Import(path), Messages{kNotAPackage}) << path;
        EXPECT_EQ(testing::TreeOf(folder_.Path()), before) << path;
    }
}

TEST_F(ImportPackageTest, DamagedPackagesLeaveNoTraces) {
    const std::string valid = PackageBytes(RuleSpec{});
    // PackageMembers puts the marker member first. The marker is accepted only as exactly "True",
    // so "true", "True\r\n" and a missing marker each count as damage.
    std::vector<ArchiveMember> lowerCaseMarker = PackageMembers(RuleSpec{});
    lowerCaseMarker[0].bytes = "true";
    std::vector<ArchiveMember> markerWithBreak = PackageMembers(RuleSpec{});
    markerWithBreak[0].bytes = "True\r\n";
    std::vector<ArchiveMember> noMarker = PackageMembers(RuleSpec{});
    noMarker.erase(noMarker.begin());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cases cover each layer: the seal (no seal, another key, 8 or 3 bytes cut off), the
    // archive inside it, and the marker inside the archive.
    const Case cases[] = {
        {"plain text", "[Basic]\r\nName=Chrome\r\n"},
        {"zero bytes", ""},
        {"sealed under another key", SealBytes(BuildZipArchive(PackageMembers(RuleSpec{})), kSettingsKey)},
        {"truncated seal", valid.substr(0, valid.size() - 8)},
        {"seal cut inside a block", valid.substr(0, valid.size() - 3)},
        {"unsealed archive", BuildZipArchive(PackageMembers(RuleSpec{}))},
        {"marker in lower case", SealPackage(lowerCaseMarker)},
        {"marker with a line break", SealPackage(markerWithBreak)},
        {"no marker", SealPackage(noMarker)},
    };
    const auto before = testing::TreeOf(folder_.Path());
    // Every case reuses p.zcp, so the expected tree is the snapshot plus this case's bytes.
    // Rules\Temp\temp must also be gone, so a failed unpack may not leave anything behind.
    for (const Case& c : cases) {
        const std::string path = Place("p.zcp", c.bytes);
        auto expected = before;
        expected["in\\p.zcp"] = c.bytes;
        EXPECT_EQ(Import(path), Messages{kDamaged}) << c.what;
        EXPECT_EQ(testing::TreeOf(folder_.Path()), expected) << c.what;
        EXPECT_FALSE(FileExists(folder_ / "Rules\\Temp\\temp")) << c.what;
    }
}

// A file of the size whose bytes take no room on the disk.
bool MakeSparseFile(const std::string& path, std::uint64_t size) {
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // Moving the pointer to the wanted size and setting the end of file there gives the size
    // without writing any data. Both calls must succeed, and the handle is closed either way.
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return sized;
}

TEST_F(ImportPackageTest, FilesLargerThanAnyPackageAreRefusedBeforeTheyAreCopiedOrRead) {
    // The sizes are kMaxPackageBytes + 1, the smallest size refused, and 1 << 30, which is 1 GiB.
    // SCOPED_TRACE names the size in any failure.
    for (const std::uint64_t size : {kMaxPackageBytes + 1, std::uint64_t{1} << 30}) {
        SCOPED_TRACE(size);
        const std::string path = folder_ / "in\\huge.zcp";
        ASSERT_TRUE(MakeSparseFile(path, size));
        // The import reads a package through its working copy.
        testing::TransferProbe copy(folder_ / "Rules\\Temp\\temp.zcp");
        EXPECT_EQ(Import(path), Messages{kDamaged});
        EXPECT_EQ(copy.reads, 0);
        EXPECT_EQ(testing::NamesIn(folder_ / "Rules\\Temp"), std::vector<std::string>{});
        EXPECT_EQ(testing::NamesIn(folder_ / "Rules\\Bukkit"), std::vector<std::string>{});
        EXPECT_FALSE(FileExists(folder_ / "Bin\\Config\\Config.zcd"));
        // The source keeps its full size, so the refusal leaves the chosen file untouched.
        EXPECT_EQ(FileSizeOf(path), size);
    }
}

TEST_F(ImportPackageTest, FirstImportRegistersTheRuleAndCopiesItsTwoFiles) {
    const RuleSpec rule;
    const std::string package = PackageBytes(rule);
    EXPECT_EQ(Import(Place("Chrome.zcp", package)), Messages{kImported});

    // Each registration is "\r\n" plus the name between "&&" pairs. A Program rule goes into both
    // lists and raises Number under [Program] in Sum.zcd.
    EXPECT_EQ(Registrations(), "\r\n&&Chrome&&");
    EXPECT_EQ(ProgramRegistrations(), "\r\n&&Chrome&&");
    EXPECT_EQ(ReadIniValue(folder_ / "Bin\\Config\\Sum.zcd", "Program", "Number"), "1");
    EXPECT_EQ(RulesValue("Chrome", "Type"), "Program");
    // The package is kept byte for byte in Rules\Bukkit. Members 2 and 3 of the package become
    // Main.zcc and Member.zcc in the rule folder.
    EXPECT_EQ(ReadFileBytes(folder_ / "Rules\\Bukkit\\Chrome.zcp"), package);
    EXPECT_EQ(testing::NamesIn(folder_ / "Rules\\Program\\Chrome"),
              (std::vector<std::string>{"Main.zcc", "Member.zcc"}));
    EXPECT_EQ(ReadFileBytes(folder_ / "Rules\\Program\\Chrome\\Member.zcc"), PackageMembers(rule)[3].bytes);
    EXPECT_EQ(ReadFileBytes(folder_ / "Rules\\Program\\Chrome\\Main.zcc"), PackageMembers(rule)[2].bytes);
    EXPECT_EQ(core_.ReadRuleScript("Chrome"), rule.script);
    EXPECT_EQ(testing::NamesIn(folder_ / "Rules\\Temp"), std::vector<std::string>{});

    RuleSpec second;
    second.name = "Edge";
    // A second import appends "\r\n&&Edge&&" to the list and raises the count to 2.
    EXPECT_EQ(ImportRule(second), Messages{kImported});
    EXPECT_EQ(Registrations(), "\r\n&&Chrome&&\r\n&&Edge&&");
    EXPECT_EQ(ReadIniValue(folder_ / "Bin\\Config\\Sum.zcd", "Program", "Number"), "2");
}

TEST_F(ImportPackageTest, RegistrationListsThatCannotBeReadAreNotReplaced) {
    ASSERT_EQ(ImportRule(RuleSpec{}), Messages{kImported});
    const std::string list = folder_ / "Bin\\Config\\Config.zcd";
    const std::string programList = folder_ / "Bin\\Config\\ConfigProgram.zcd";
    RuleSpec second;
    second.name = "Edge";
    {
        // The probe only lives inside this block. While Config.zcd cannot be read, the import is
        // refused and the list keeps Chrome's entry.
        testing::TransferProbe fault(list, testing::TransferProbe::Fault::kRead);
        ExpectRefused(PackageBytes(second), kListUnreadable, "unreadable list");
    }
    EXPECT_EQ(Registrations(), "\r\n&&Chrome&&");
    {
        testing::TransferProbe fault(programList, testing::TransferProbe::Fault::kRead);
        // A failed read of ConfigProgram.zcd does not stop the import. Edge is added to
        // Config.zcd, while ConfigProgram.zcd keeps its old text.
        EXPECT_EQ(ImportRule(second), Messages{kImported});
    }
    EXPECT_EQ(Registrations(), "\r\n&&Chrome&&\r\n&&Edge&&");
    EXPECT_EQ(ProgramRegistrations(), "\r\n&&Chrome&&");
}

TEST_F(ImportPackageTest, ExtraMembersStayOutOfTheRuleFolder) {
    std::vector<ArchiveMember> members = PackageMembers(RuleSpec{});
    members.push_back({"Extra.txt", "extra"});
    members.push_back({"sub/inner.txt", "inner"});
    // Only Main.zcc and Member.zcc reach the rule folder. Extra files and subfolders in the
    // archive are dropped with the unpack folder.
    EXPECT_EQ(Import(Place("Chrome.zcp", SealPackage(members))), Messages{kImported});
    EXPECT_EQ(testing::NamesIn(folder_ / "Rules\\Program\\Chrome"),
              (std::vector<std::string>{"Main.zcc", "Member.zcc"}));
    EXPECT_FALSE(FileExists(folder_ / "Rules\\Temp\\temp"));
}

TEST_F(ImportPackageTest, RefusesNamesThatOccurInTheRegistrationList) {
    RuleSpec registered;
    registered.name = "ChromeCache";
    ASSERT_EQ(ImportRule(registered), Messages{kImported});
    // Not only the same name is refused: any name found inside the registered text is too.
    // "Chrome", "Cache" and even "e" all occur in "&&ChromeCache&&".
    for (const char* name : {"ChromeCache", "Chrome", "Cache", "e"}) {
        RuleSpec rule;
        rule.name = name;
        ExpectRefused(PackageBytes(rule), kDuplicate, name);
    }
}

TEST_F(ImportPackageTest, RefusesNamesThatDifferOnlyInLetterCaseOrWhoseFolderIsThere) {
    for (const char* name : {"Chrome", "Дом"}) {
        RuleSpec registered;
        registered.name = name;
        ASSERT_EQ(ImportRule(registered), Messages{kImported}) << name;
    }
    // A folder left under Rules\System counts as taken even though it has no registration.
    CreateOneDirectory(folder_ / "Rules\\System\\Leftover");
    // Letter case is ignored for Cyrillic as well as Latin and across types: "CHROME" as System
    // meets the Program rule Chrome, "дОМ" meets "Дом", and "leftover" meets the Leftover folder.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"chrome", "Program"},
        {"CHROME", "System"},
        {"дОМ", "Program"},
        {"leftover", "System"},
    };
    for (const auto& c : cases) {
        RuleSpec rule;
        rule.name = c.name;
        rule.type = c.type;
        ExpectRefused(PackageBytes(rule), kDuplicate, c.name);
    }
}

TEST_F(ImportPackageTest, RefusesNamesThatWouldBeCutInTheRegistrationList) {
    // In the "&&name&&" list such names would be split wrongly; "tail&", for example, would be
    // stored as "&&tail&&&".
    for (const char* name : {"a&&b", "&&", "tail&"}) {
        RuleSpec rule;
        rule.name = name;
        ExpectRefused(PackageBytes(rule), kNameCutInList, name);
    }
}

TEST_F(ImportPackageTest, PackageCopyKeepsANameWhoseCharacterEndsInABackslashByte) {
    // The name holds a double-byte character whose second byte is a backslash. The copy in
    // Rules\Bukkit must keep the whole name, so the name is not split at that byte.
    const std::string fileName = "a\x81\x5c"
                                 "b.zcp"; // the second byte of the character is "\\"
    EXPECT_EQ(Import(Place(fileName, PackageBytes(RuleSpec{}))), Messages{kImported});
    EXPECT_EQ(testing::NamesIn(folder_ / "Rules\\Bukkit"), std::vector<std::string>{fileName});
}

TEST_F(ImportPackageTest, PackagesWithTooManyMembersAreDamagedAndUnpackNothing) {
    std::vector<ArchiveMember> members = PackageMembers(RuleSpec{});
    // Members are added until there are kMaxArchiveMembers + 1, one past the limit. The whole
    // package is then damaged and nothing is unpacked.
    while (members.size() <= kMaxArchiveMembers) {
        members.push_back({"extra" + std::to_string(members.size()) + ".txt", "x"});
    }
    ExpectRefused(SealPackage(members), kDamaged, "too many members");
}

TEST_F(ImportPackageTest, EveryForbiddenCharacterInNameOrTypeIsRefused) {
    // Line breaks are left out: inside Member.zcc they end the value instead.
    std::string forbidden = "<>:\"/\\|?*\x7f";
    // This adds every control character from 1 to 31 except CR and LF. With the characters Windows
    // bars from file names and DEL, that makes up the forbidden set.
    for (char c = 1; c < 0x20; ++c) {
        if (c != '\r' && c != '\n') {
            forbidden += c;
        }
    }
    for (const char c : forbidden) {
        RuleSpec badName;
        badName.name = std::string("a") + c + "b";
        RuleSpec badType;
        badType.type = std::string("Pro") + c + "gram";
        // Each character is tried once in the name and once in the type. The label is the
        // character's code, so a tab shows as "9".
        for (const RuleSpec& rule : {badName, badType}) {
            ExpectRefused(PackageBytes(rule), kUnusableName, std::to_string(c));
        }
    }
}

TEST_F(ImportPackageTest, SystemRuleIsRegisteredWithoutTheProgramLists) {
    RuleSpec rule;
    rule.name = "Logs";
    rule.type = "System";
    EXPECT_EQ(ImportRule(rule), Messages{kImported});
    // A System rule is registered only in Config.zcd. ConfigProgram.zcd and Sum.zcd are never
    // created, and its files go to Rules\System\Logs.
    EXPECT_EQ(Registrations(), "\r\n&&Logs&&");
    EXPECT_FALSE(FileExists(folder_ / "Bin\\Config\\ConfigProgram.zcd"));
    EXPECT_FALSE(FileExists(folder_ / "Bin\\Config\\Sum.zcd"));
    EXPECT_EQ(RulesValue("Logs", "Type"), "System");
    EXPECT_EQ(testing::NamesIn(folder_ / "Rules\\System\\Logs"),
              (std::vector<std::string>{"Main.zcc", "Member.zcc"}));
}

TEST_F(ImportPackageTest, TypeWithoutAFolderIsRegisteredButNotCopied) {
    RuleSpec rule;
    rule.type = "Custom";
    // The Custom type is registered and recorded in Rules.zcd. Since Rules\Custom does not exist,
    // no files are copied, no folder is made, and the unpack folder is removed.
    EXPECT_EQ(ImportRule(rule), Messages{kImported});
    EXPECT_EQ(Registrations(), "\r\n&&Chrome&&");
    EXPECT_EQ(RulesValue("Chrome", "Type"), "Custom");
    EXPECT_FALSE(FileExists(folder_ / "Rules\\Custom"));
    EXPECT_FALSE(FileExists(folder_ / "Rules\\Temp\\temp"));
}

TEST_F(ImportPackageTest, LockedRuleNeedsItsPasswordOnceAndRunsWithIt) {
    RuleSpec rule;
    rule.lockLoad = "True";
    rule.scriptKey = "my secret";
    const std::string path = Place("Chrome.zcp", PackageBytes(rule));
    Messages checks;
    // This runs when the import opens the password window. It checks the password twice through
    // CheckLoadPassword, recording each message.
    ui_.onPasswordWindow = [&] {
        // The window reads the waiting package from the unpack folder.
        EXPECT_TRUE(FileExists(folder_ / "Rules\\Temp\\temp\\Main.zcc"));
        const MessageSink record = [&](const std::string& text, const std::string& caption) {
            checks.emplace_back(text, caption);
        };
        EXPECT_FALSE(CheckLoadPassword(core_, "wrong", record));
        EXPECT_TRUE(CheckLoadPassword(core_, "my secret", record));
    };

    // The first import only waits for the password. It opens the window once and registers
    // nothing.
    EXPECT_EQ(Import(path), Messages{kPasswordNeeded});
    EXPECT_EQ(ui_.passwordWindows, 1);
    EXPECT_EQ(checks, (Messages{{"密码错误，导入失败！", "ERROR"}, {"密码正确，请重新导入即可！", "ERROR"}}));
    EXPECT_EQ(Registrations(), "");
    EXPECT_FALSE(FileExists(folder_ / "Rules\\Program\\Chrome"));
    // A right password records the rule name followed by "PASS" as verified, and stores the
    // password under LoadPass in Rules.zcd.
    EXPECT_EQ(LoadPassVerified(), "ChromePASS");
    EXPECT_EQ(RulesValue("Chrome", "LoadPass"), "my secret");

    // The second import finds the rule verified. It imports without opening another window and
    // removes the unpack folder.
    EXPECT_EQ(Import(path), (Messages{kPasswordVerified, kImported}));
    EXPECT_EQ(ui_.passwordWindows, 1);
    EXPECT_EQ(Registrations(), "\r\n&&Chrome&&");
    EXPECT_EQ(core_.ReadRuleScript("Chrome"), rule.script);
    EXPECT_FALSE(FileExists(folder_ / "Rules\\Temp\\temp"));

    // A third import of the same package is then refused as a duplicate.
    EXPECT_EQ(Import(path), Messages{kDuplicate});
}

TEST_F(ImportPackageTest, PasswordOfOneRuleDoesNotOpenAnother) {
    // The verified value names Chrome, so the locked Edge rule still opens the password window and
    // registers nothing.
    LoadPassVerified() = "ChromePASS";
    RuleSpec other;
    other.name = "Edge";
    other.lockLoad = "True";
    other.scriptKey = "edge key";
    EXPECT_EQ(ImportRule(other), Messages{kPasswordNeeded});
    EXPECT_EQ(ui_.passwordWindows, 1);
    EXPECT_EQ(Registrations(), "");
}

TEST_F(ImportPackageTest, EveryExtractionStartsFromAnEmptyUnpackFolder) {
    RuleSpec locked;
    locked.lockLoad = "True";
    ASSERT_EQ(ImportRule(locked), Messages{kPasswordNeeded});
    // The waiting locked package leaves Check.zcc in the unpack folder. The damaged import must
    // still report kDamaged and remove the folder, Check.zcc included.
    ASSERT_TRUE(FileExists(folder_ / "Rules\\Temp\\temp\\Check.zcc"));
    // A package that unpacks to nothing must not be judged by the files left behind.
    EXPECT_EQ(Import(Place("broken.zcp", "not a package")), Messages{kDamaged});
    EXPECT_EQ(Registrations(), "");
    EXPECT_FALSE(FileExists(folder_ / "Rules\\Temp\\temp"));
}

std::string Repeated(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

TEST_F(ImportPackageTest, HostilePackagesWriteNothingAndRegisterNothing) {
    CreateOneDirectory(folder_ / "outside");
    // Three "../" from Rules\Temp\temp lead to the folder that holds both Rules and "outside".
    const std::string climb = Repeated("../", 3); // from Rules\Temp\temp up to the library folder
    std::string absolute = folder_ / "outside\\absolute.txt";
    // The absolute path is turned to forward slashes, the separator zip member names use.
    for (char& c : absolute) {
        c = c == '\\' ? '/' : c;
    }
    auto withMember = [](const std::string& name, const std::string& bytes) {
        std::vector<ArchiveMember> members = PackageMembers(RuleSpec{});
        members.push_back({name, bytes});
        return SealPackage(members);
    };
    auto withRule = [](const std::string& name, const std::string& type) {
        RuleSpec rule;
        rule.name = name;
        rule.type = type;
        return PackageBytes(rule);
    };
    // Names with backslashes, a leading slash or a drive are built with StoredZipArchive instead
    // of BuildZipArchive, then sealed under kPackageKey.
    auto storedWithMember = [](const std::string& name) {
        std::vector<testing::StoredMember> members;
        for (const ArchiveMember& member : PackageMembers(RuleSpec{})) {
            members.push_back({member.name, member.bytes});
        }
        members.push_back({name, "evil"});
        return SealBytes(testing::StoredZipArchive(members), kPackageKey);
    };
    const std::string valid = PackageBytes(RuleSpec{});
    struct Case {
        const char* what;
        std::string bytes;
        testing::ShownMessage message;
    };
    // The first group must fail as damaged archives; "huge member" is 64 MiB plus one byte. The
    // rest must fail as an unusable name or type. This includes reserved device names, a trailing
    // dot, and the program's own Temp and Bukkit folders.
    const Case cases[] = {
        {"zip slip", withMember(climb + "outside/slip.txt", "evil"), kDamaged},
        {"zip slip through a subfolder", withMember("sub/" + climb + "../outside/slip.txt", "evil"),
         kDamaged},
        {"zip slip with backslashes", storedWithMember("..\\..\\..\\outside\\slip.txt"), kDamaged},
        {"absolute name", withMember(absolute, "evil"), kDamaged},
        {"rooted name", storedWithMember("/outside/rooted.txt"), kDamaged},
        {"drive name", storedWithMember("C:evil.txt"), kDamaged},
        {"device name", withMember("CON", "evil"), kDamaged},
        {"huge member", withMember("huge.bin", std::string((64u << 20) + 1, '\0')), kDamaged},
        {"truncated seal", valid.substr(0, valid.size() / 2), kDamaged},
        {"zero bytes", "", kDamaged},
        {"name climbing out", withRule("..\\..\\outside", "Program"), kUnusableName},
        {"name with a slash", withRule("a/b", "Program"), kUnusableName},
        {"name dot dot", withRule("..", "Program"), kUnusableName},
        {"empty name", withRule("", "Program"), kUnusableName},
        {"name with a drive", withRule("C:evil", "Program"), kUnusableName},
        {"name with a forbidden character", withRule("a*b", "Program"), kUnusableName},
        {"device name as name", withRule("NUL.txt", "Program"), kUnusableName},
        {"name with a trailing dot", withRule("Chrome.", "Program"), kUnusableName},
        {"type climbing out", withRule("Chrome", "..\\..\\outside"), kUnusableName},
        {"type dot dot", withRule("Chrome", ".."), kUnusableName},
        {"empty type", withRule("Chrome", ""), kUnusableName},
        {"type with a separator", withRule("Chrome", "Program\\sub"), kUnusableName},
        {"device name as type", withRule("Chrome", "com1"), kUnusableName},
        {"unpack folder as rule folder", withRule("temp", "Temp"), kUnusableName},
        {"package copies as type", withRule("Chrome", "bukkit"), kUnusableName},
    };
    const auto before = testing::TreeOf(folder_.Path());
    for (const Case& c : cases) {
        const std::string path = Place("hostile.zcp", c.bytes);
        auto expected = before;
        expected["in\\hostile.zcp"] = c.bytes;
        EXPECT_EQ(Import(path), Messages{c.message}) << c.what;
        EXPECT_EQ(testing::TreeOf(folder_.Path()), expected) << c.what;
        // Deleting the file after each case keeps "in" matching the snapshot, which was taken
        // before any hostile.zcp existed.
        DeleteOneFile(path);
    }
}

} // namespace
} // namespace zc
