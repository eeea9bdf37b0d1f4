// zc with a Winapp2 library: import and update by a second import, the list
// with each entry's type, switch, detection and category, switching entries
// with warnings, removal of the library, and check.
#include "cleaner/library/winapp2_files.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/console/console_fixture.h"
#include "tests/support/folder_snapshot.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zc::testing {
namespace {

// Alpha applies everywhere (the Windows folder exists), Beta nowhere (its key
// is missing) and carries a warning, Gamma has no detection key and two faults.
const char* const kLibrary = "; a library of three entries\r\n"
                             "[Alpha Cache *]\r\n"
                             "LangSecRef=3021\r\n"
                             "DetectFile=%WinDir%\r\n"
                             "FileKey1=%LocalAppData%\\ZcAlpha|*.tmp\r\n"
                             "FileKey2=%Documents%\\ZcAlpha|*.*\r\n"
                             "\r\n"
                             "[Beta Tool *]\r\n"
                             "Section=Games\r\n"
                             "Warning=Deletes saved games.\r\n"
                             "Detect=HKCU\\Software\\ZcTestMissing\\Beta\r\n"
                             "FileKey1=%AppData%\\ZcBeta|*.sav|RECURSE\r\n"
                             "\r\n"
                             "[Gamma *]\r\n"
                             "LangSecRef=3025\r\n"
                             "FileKey1=%WinDir%\\ZcGamma|*.log\r\n"
                             "FileKey3=%NoSuchFolderVariable%\\x|*.*\r\n";

// Fixture helpers that import a library from given bytes, look one entry up in the JSON list, and
// search the console output line by line.
class ConsoleWinapp2Test : public ConsoleTest {
  protected:
    // PlaceFile writes the bytes under the given name, and the command imports that path. A name
    // other than the default shows that the library is still stored at kWinapp2File whatever the
    // source file was called.
    ConsoleRun ImportLibrary(const std::string& bytes, const std::string& name = "Winapp2.ini") const {
        return Zc(L"import \"" + ToWide(PlaceFile(name, bytes)) + L"\"");
    }

    // Runs "list --json" on each call, so the result reflects the state after the latest command.
    // A nonzero exit is reported but parsing still goes on, and parse throws if the output is not
    // JSON. An absent name yields JSON null, which callers test with is_null() to prove an entry
    // is gone.
    nlohmann::json ListedRule(const std::string& utf8Name) const {
        const ConsoleRun run = Zc(L"list --json");
        EXPECT_EQ(run.exitCode, 0u) << run.out;
        const nlohmann::json document = nlohmann::json::parse(run.out);
        for (const nlohmann::json& rule : document.at("rules")) {
            // A json value compared with a string is equal only when it holds that string, so a
            // rule whose name is not a string never matches.
            if (rule.at("name") == utf8Name) {
                return rule;
            }
        }
        // nullptr converts to a JSON null, not to a missing value.
        return nullptr;
    }

    // Matches on a substring of any line, so the expected text can be part of a longer message.
    // For example, "[Gamma *] FileKey3" matches whatever reason follows it on that line.
    bool HasLine(const ConsoleRun& run, const std::string& text) const {
        const std::vector<std::string> lines = LinesOf(run.out);
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

// Importing the three-entry library must report both the count and the skipped key, and must store
// the file exactly as given.
TEST_F(ConsoleWinapp2Test, AnImportKeepsTheFileWholeAndSaysWhatItReadAndWhatApplies) {
    const ConsoleRun run = ImportLibrary(kLibrary);
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    EXPECT_TRUE(HasLine(run, "已导入 Winapp2 规则库，共 3 条规则！")) << run.out;
    EXPECT_TRUE(HasLine(run, "[INFO]已加入 Winapp2 规则库：读取 3 条规则")) << run.out;
    EXPECT_TRUE(HasLine(run, "[Gamma *] FileKey3")) << run.out; // the skipped key and why
    // Alpha's detection folder exists and Gamma has no detection key, so both apply, while Beta's
    // key is missing: 2 of 3.
    EXPECT_TRUE(HasLine(run, "3 条规则中有 2 条适用于本机")) << run.out;
    // A byte-for-byte comparison, so the leading comment line and every CRLF must survive the
    // import.
    EXPECT_EQ(ReadFileBytes(core_.PathOf(kWinapp2File)), kLibrary);
}

TEST_F(ConsoleWinapp2Test, TheListGivesEachEntryItsTypeSwitchDetectionAndCategory) {
    // Imports a program rule first, so the list is expected to hold a "Chrome" rule of type
    // Program next to the library entries.
    ImportRule(RuleSpec{});
    ASSERT_EQ(ImportLibrary(kLibrary).exitCode, 0u);
    // Beta's Section=Games gives its category; the other two take theirs from LangSecRef.
    // reachesPersonal is expected only for Alpha, whose FileKey2 lies under %Documents%.
    const struct {
        const char* name;
        bool detected;
        const char* category;
        bool reachesPersonal;
    } cases[] = {
        {"Alpha Cache *", true, u8"应用程序", true},
        {"Beta Tool *", false, u8"游戏", false},
        {"Gamma *", true, "Windows", false},
    };
    for (const auto& expected : cases) {
        const nlohmann::json rule = ListedRule(expected.name);
        ASSERT_FALSE(rule.is_null()) << expected.name;
        EXPECT_EQ(rule.at("type"), "Winapp2");
        // Every entry starts switched off after an import.
        EXPECT_EQ(rule.at("enabled"), false);
        EXPECT_EQ(rule.at("detected"), expected.detected) << expected.name;
        EXPECT_EQ(rule.at("category"), expected.category) << expected.name;
        EXPECT_EQ(rule.at("reachesPersonal"), expected.reachesPersonal) << expected.name;
    }
    const nlohmann::json package = ListedRule("Chrome");
    ASSERT_FALSE(package.is_null());
    EXPECT_EQ(package.at("type"), "Program");
    EXPECT_EQ(package.at("detected"), true);
}

// Switching several entries is all or nothing: one unaccepted warning refuses the whole command.
TEST_F(ConsoleWinapp2Test, AnEntryWithAWarningIsSwitchedOnOnlyWhenTheWarningIsAccepted) {
    ASSERT_EQ(ImportLibrary(kLibrary).exitCode, 0u);
    const auto before = TreeOf(programFolder_.Path());
    // Beta carries a Warning and --accept-warning is absent, so exit code 1 is expected, with the
    // warning text and the flag's name printed.
    const ConsoleRun refused = Zc(L"enable \"Alpha Cache *\" \"Beta Tool *\"");
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_TRUE(HasLine(refused, "Deletes saved games.")) << refused.out;
    EXPECT_TRUE(HasLine(refused, "--accept-warning")) << refused.out;
    // A snapshot of the program folder equal to the one taken before proves that no switch file
    // was written, not even for Alpha.
    EXPECT_EQ(TreeOf(programFolder_.Path()), before); // not even Alpha was switched

    const ConsoleRun accepted = Zc(L"enable \"Alpha Cache *\" \"Beta Tool *\" --accept-warning");
    EXPECT_EQ(accepted.exitCode, 0u) << accepted.out;
    EXPECT_EQ(ListedRule("Alpha Cache *").at("enabled"), true);
    EXPECT_EQ(ListedRule("Beta Tool *").at("enabled"), true);

    // Switching off touches only the named entry; Alpha stays on.
    EXPECT_EQ(Zc(L"disable \"Beta Tool *\"").exitCode, 0u);
    EXPECT_EQ(ListedRule("Beta Tool *").at("enabled"), false);
    EXPECT_EQ(ListedRule("Alpha Cache *").at("enabled"), true);
}

// Re-import replaces the whole library; switches survive only for entries present in the new file.
TEST_F(ConsoleWinapp2Test, ASecondImportReplacesTheLibraryAndKeepsTheSwitchesOfEntriesStillThere) {
    ASSERT_EQ(ImportLibrary(kLibrary).exitCode, 0u);
    ASSERT_EQ(Zc(L"enable \"Alpha Cache *\" \"Beta Tool *\" --accept-warning").exitCode, 0u);
    // Keeps Alpha, drops Beta (which had been switched on) and Gamma, and adds Delta.
    const std::string update = "[Alpha Cache *]\r\nLangSecRef=3021\r\nFileKey1=%Temp%|*.tmp\r\n"
                               "[Delta *]\r\nLangSecRef=3024\r\nRegKey1=HKCU\\Software\\ZcDelta\r\n";
    ASSERT_EQ(ImportLibrary(update, "newer.ini").exitCode, 0u);
    // The stored library holds the new bytes, even though they came from "newer.ini".
    EXPECT_EQ(ReadFileBytes(core_.PathOf(kWinapp2File)), update);
    EXPECT_EQ(ListedRule("Alpha Cache *").at("enabled"), true);
    EXPECT_EQ(ListedRule("Delta *").at("enabled"), false);
    EXPECT_TRUE(ListedRule("Beta Tool *").is_null());
    // Beta's switch is dropped from the switch file rather than kept in case the entry comes back.
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{u"Alpha Cache *"});
}

// Refused files exit with code 2 and leave both the library and the switches as they were.
TEST_F(ConsoleWinapp2Test, FilesThatAreNotALibraryChangeNothing) {
    ASSERT_EQ(ImportLibrary(kLibrary).exitCode, 0u);
    ASSERT_EQ(Zc(L"enable \"Alpha Cache *\"").exitCode, 0u);
    // settings.ini has sections and a FileKey line but is still not a library. huge.ini is 16 *
    // 1024 * 1024 + 1 = 16777217 bytes, one byte over the limit.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"settings.ini", "[Window]\r\nWidth=100\r\nFileKey=\r\n", "不是 Winapp2 规则库"},
        {"empty.ini", "", "不是 Winapp2 规则库"},
        {"huge.ini", std::string(16 * 1024 * 1024 + 1, ';'), "超过 16 MiB"},
    };
    for (const auto& refused : cases) {
        const auto before = TreeOf(programFolder_.Path());
        const ConsoleRun run = ImportLibrary(refused.bytes, refused.name);
        EXPECT_EQ(run.exitCode, 2u) << refused.name;
        EXPECT_TRUE(HasLine(run, refused.reason)) << refused.name << ": " << run.out;
        EXPECT_TRUE(HasLine(run, "Winapp2 规则库未作更改")) << run.out;
        // Alpha, switched on above, and the stored library must both be untouched after each
        // refusal.
        EXPECT_EQ(TreeOf(programFolder_.Path()), before) << refused.name;
    }
    const auto before = TreeOf(programFolder_.Path());
    // No file of this name was placed, so reading fails; the run still exits 2 and leaves the
    // folder unchanged.
    const ConsoleRun missing = Zc(L"import nowhere.ini");
    EXPECT_EQ(missing.exitCode, 2u);
    EXPECT_TRUE(HasLine(missing, "无法读取该文件")) << missing.out;
    EXPECT_EQ(TreeOf(programFolder_.Path()), before);
}

// Deleting by the library's display name removes the library file and the switch file, but not
// other rules.
TEST_F(ConsoleWinapp2Test, TheLibraryIsDeletedWholeByItsName) {
    ImportRule(RuleSpec{});
    ASSERT_EQ(ImportLibrary(kLibrary).exitCode, 0u);
    ASSERT_EQ(Zc(L"enable \"Alpha Cache *\"").exitCode, 0u);
    const ConsoleRun run = Zc(ToWide("delete \"Winapp2 规则库\""));
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    EXPECT_FALSE(FileExists(core_.PathOf(kWinapp2File)));
    EXPECT_FALSE(FileExists(core_.PathOf(kWinapp2Switches)));
    EXPECT_TRUE(ListedRule("Alpha Cache *").is_null());
    // The program rule imported at the start is still listed.
    EXPECT_FALSE(ListedRule("Chrome").is_null());
}

// check examines a file without importing it and exits 1 when it finds faults.
TEST_F(ConsoleWinapp2Test, CheckNamesTheEntryAndKeyOfEachFault) {
    const ConsoleRun faulty = Zc(L"check \"" + ToWide(PlaceFile("w.ini", kLibrary)) + L"\"");
    EXPECT_EQ(faulty.exitCode, 1u);
    // FileKey3 follows FileKey1 with no FileKey2, and it uses an unknown folder variable; each is
    // expected to be named with its entry and key.
    EXPECT_TRUE(HasLine(faulty, "[Gamma *] FileKey3")) << faulty.out; // the gap in numbering
    EXPECT_TRUE(HasLine(faulty, "NoSuchFolderVariable")) << faulty.out;

    // One entry mixes allowed keys with keys the check refuses: a recursive sweep of the whole
    // profile, all of HKCU\Software, and the Run key.
    const ConsoleRun refused =
        Zc(L"check \"" +
           ToWide(PlaceFile("refused.ini",
                            "[Whole Profile *]\r\nLangSecRef=3021\r\nFileKey1=%UserProfile%|*|RECURSE\r\n"
                            "FileKey2=%UserProfile%\\ZcApp|*.log\r\n"
                            "RegKey1=HKCU\\Software\r\nRegKey2=HKCU\\Software\\ZcApp|Last\r\n"
                            "RegKey3=HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n")) +
           L"\"");
    EXPECT_EQ(refused.exitCode, 1u);
    const std::vector<std::string> lines = LinesOf(refused.out);
    // Counts matching lines, because exact counts matter here where HasLine only tests presence.
    const auto linesWith = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // The profile sweep is refused here, and it would reach the person's folders below the profile.
    EXPECT_EQ(linesWith("[Whole Profile *] FileKey1"), 2) << refused.out;
    // One of FileKey1's two lines is the note that it may touch personal files; the other is the
    // refusal.
    EXPECT_EQ(linesWith("[Whole Profile *] FileKey1：可能涉及个人文件"), 1) << refused.out;
    // A folder below the profile, and a single value under the app's own key, draw no line at all.
    EXPECT_EQ(linesWith("[Whole Profile *] FileKey2"), 0) << refused.out;
    EXPECT_EQ(linesWith("[Whole Profile *] RegKey1"), 1) << refused.out;
    EXPECT_EQ(linesWith("[Whole Profile *] RegKey2"), 0) << refused.out;
    EXPECT_EQ(linesWith("[Whole Profile *] RegKey3"), 1) << refused.out;
    // Reaching them is no fault of the file.
    EXPECT_EQ(linesWith("发现 3 处问题"), 1) << refused.out;

    const ConsoleRun clean = Zc(L"check \"" +
                                ToWide(PlaceFile("ok.ini", "[Alpha *]\r\nLangSecRef=3021\r\n"
                                                           "FileKey1=%LocalAppData%\\ZcAlpha|*.tmp\r\n")) +
                                L"\"");
    // A file with one plain entry passes, with exit code 0.
    EXPECT_EQ(clean.exitCode, 0u) << clean.out;
}

} // namespace
} // namespace zc::testing
