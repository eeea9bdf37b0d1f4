// zc help, list, enable, disable, delete and check, and the faults of usage.
#include "cleaner/script/rule_check.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "tests/console/console_fixture.h"
#include "tests/support/program_resources.h"
#include "tests/support/window_driver.h"

#include <nlohmann/json.hpp>

namespace zc::testing {
namespace {

using ConsoleCommandsTest = ConsoleTest;

// A rule with only its name set; every other RuleSpec field keeps its default.
RuleSpec NamedRule(const std::string& name) {
    RuleSpec rule;
    rule.name = name;
    return rule;
}

// A rule's switch as stored under ProgramStatus in the sum file, where enable and disable write
// True or False.
std::string SwitchOf(const CleanerCore& core, const std::string& name) {
    return ReadIniValue(core.PathOf(paths::kSum), "ProgramStatus", name);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each command must appear as two spaces, its name and a space. A name that merely occurs inside
// other text does not pass.
TEST_F(ConsoleCommandsTest, HelpListsTheCommandsAndEachCommandExplainsItself) {
    const ConsoleRun overview = Zc(L"help");
    EXPECT_EQ(overview.exitCode, 0u);
    for (const char* command :
         {"list", "import", "update-winapp2", "enable", "disable", "delete", "check", "help"}) {
        EXPECT_TRUE(Contains(overview.out, std::string("  ") + command + " ")) << command;
    }
    EXPECT_TRUE(Contains(overview.out, "退出代码")) << overview.out;
    // --help and help give the same overview, and help import matches import --help line for line.
    EXPECT_EQ(Zc(L"--help").out, overview.out);

    const ConsoleRun importHelp = Zc(L"import --help");
    EXPECT_EQ(importHelp.exitCode, 0u);
    EXPECT_EQ(LinesOf(importHelp.out).front(), "用法：zc import 文件.zcp|Winapp2.ini [--password 密码]");
    EXPECT_EQ(Zc(L"help import").out, importHelp.out);
    EXPECT_EQ(LinesOf(Zc(L"list --help").out).front(), "用法：zc list [--json]");
    // Asking for help must not create the program folder's Bin folder.
    EXPECT_FALSE(FileExists(programFolder_ / "Bin")) << "help touches nothing";
}

// The version that Explorer shows in zc.exe's properties.
TEST_F(ConsoleCommandsTest, VersionIsTheOneInTheProgramsProperties) {
    // The product and file versions of zc.exe must agree, and the window program must carry the
    // same product version.
    const std::string version = VersionText(exe_, "ProductVersion");
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(VersionText(exe_, "FileVersion"), version);
    EXPECT_EQ(VersionText(WindowsPathOfUnixPath(ZC_CLEANER_EXE), "ProductVersion"), version);
    for (const wchar_t* arguments : {L"--version", L"--utf8 --version"}) {
        const ConsoleRun run = Zc(arguments);
        EXPECT_EQ(run.exitCode, 0u) << ToGbk(arguments);
        EXPECT_EQ(LinesOf(run.out), std::vector<std::string>{"Zephon Cleaner " + version})
            << ToGbk(arguments);
    }
    EXPECT_TRUE(Contains(Zc(L"help").out, "  --version ")) << "the overview lists it";
    // --version takes no further words; anything after it is a usage fault.
    EXPECT_EQ(Zc(L"--version extra").exitCode, 2u);
    EXPECT_FALSE(FileExists(programFolder_ / "Bin")) << "--version touches nothing";
}

TEST_F(ConsoleCommandsTest, FaultsOfUsageEndWithCodeTwoAndChangeNothing) {
    // Each case pairs arguments with a fragment of the expected message. The empty command prints
    // the overview yet still ends with code 2.
    const struct {
        const wchar_t* arguments;
        const char* message;
    } cases[] = {
        {L"", "命令："}, // the overview, on standard output
        {L"frobnicate", "未知的命令：frobnicate"},
        {L"list --bogus", "未知的选项：--bogus"},
        {L"list extra", "参数数目不对。用法：zc list [--json]"},
        {L"import", "参数数目不对"},
        {L"import a.zcp b.zcp", "参数数目不对"},
        {L"import a.zcp --password", "选项--password后面缺少密码"},
        {L"enable", "参数数目不对"},
        {L"update-winapp2 extra", "参数数目不对。用法：zc update-winapp2"},
        {L"delete --json A", "未知的选项：--json"},
        {L"help nothing", "未知的命令：nothing"},
    };
    for (const auto& fault : cases) {
        const ConsoleRun run = Zc(fault.arguments);
        EXPECT_EQ(run.exitCode, 2u) << ToGbk(fault.arguments);
        // Searching standard error and standard output together covers the empty command, whose
        // overview goes to standard output.
        EXPECT_TRUE(Contains(run.err + run.out, fault.message)) << ToGbk(fault.arguments) << ": " << run.err;
    }
    EXPECT_FALSE(FileExists(programFolder_ / "Bin"));
}

TEST_F(ConsoleCommandsTest, ListShowsEveryRuleInRegistrationOrderAsTextAndAsJson) {
    // With no rules at all, "rules" is present as an empty array.
    const ConsoleRun empty = Zc(L"list --json");
    EXPECT_EQ(empty.exitCode, 0u);
    const nlohmann::json emptyDocument = nlohmann::json::parse(empty.out);
    EXPECT_EQ(emptyDocument["rules"], nlohmann::json::array());

    RuleSpec chinese = NamedRule("谷歌缓存");
    chinese.type = "System";
    // Imported in this order; Gone is then deleted. The list must show the other two in import
    // order, with only Chrome switched on.
    for (const RuleSpec& rule : {NamedRule("Chrome"), NamedRule("Gone"), chinese}) {
        ImportRule(rule);
    }
    ASSERT_EQ(Zc(L"delete Gone").exitCode, 0u);
    ASSERT_EQ(Zc(L"enable Chrome").exitCode, 0u);

    const ConsoleRun text = Zc(L"list");
    EXPECT_EQ(text.exitCode, 0u);
    // Version and program name come from the "Program" folder, as in the window's list.
    EXPECT_EQ(LinesOf(text.out), (std::vector<std::string>{"开  Program  [Tester][1]Chrome 适用于：App",
                                                           "关  System  [Tester][]谷歌缓存 适用于：",
                                                           "共2条规则，其中1条已开启。"}));

    // The document is identical wherever --utf8 stands, and the non-ASCII name compares as UTF-8
    // even without it.
    for (const wchar_t* arguments : {L"list --json", L"list --json --utf8", L"--utf8 list --json"}) {
        const ConsoleRun json = Zc(arguments);
        EXPECT_EQ(json.exitCode, 0u);
        const nlohmann::json document = nlohmann::json::parse(json.out);
        nlohmann::json expected = nlohmann::json::object();
        expected["version"] = VersionText(exe_, "ProductVersion");
        expected["schema"] = 1;
        expected["rules"] = nlohmann::json::array(
            {nlohmann::json{{"name", "Chrome"},
                            {"enabled", true},
                            {"type", "Program"},
                            {"detected", true},
                            {"category", "\xe8\xa7\x84\xe5\x88\x99\xe5\x8c\x85"}, // 规则包 in UTF-8
                            {"author", "Tester"},
                            {"version", "1"},
                            {"programName", "App"}},
             nlohmann::json{{"name", "\xe8\xb0\xb7\xe6\xad\x8c\xe7\xbc\x93\xe5\xad\x98"}, // 谷歌缓存 in UTF-8
                            {"enabled", false},
                            {"type", "System"},
                            {"detected", true},
                            {"category", "\xe8\xa7\x84\xe5\x88\x99\xe5\x8c\x85"},
                            {"author", "Tester"},
                            {"version", ""},
                            {"programName", ""}}});
        // Comparing whole documents means any extra or missing field fails the test.
        EXPECT_EQ(document, expected) << ToGbk(arguments) << ": " << json.out;
    }
}

TEST_F(ConsoleCommandsTest, EnableAndDisableStoreTheSwitchesAsTheRuleListDoes) {
    for (const char* name : {"Chrome", "谷歌缓存", "Firefox"}) {
        ImportRule(NamedRule(name));
    }
    // Names are handled in the order given, one output line each.
    const ConsoleRun on = Zc(L"enable 谷歌缓存 Chrome");
    EXPECT_EQ(on.exitCode, 0u);
    EXPECT_EQ(LinesOf(on.out), (std::vector<std::string>{"已开启规则：谷歌缓存", "已开启规则：Chrome"}));
    EXPECT_EQ(SwitchOf(core_, "Chrome"), "True");
    EXPECT_EQ(SwitchOf(core_, "谷歌缓存"), "True");
    EXPECT_EQ(SwitchOf(core_, "Firefox"), "False") << "every listed rule's switch is written";
    // Switching rules from the console writes no list positions file.
    EXPECT_FALSE(FileExists(core_.PathOf(paths::kListPositions)));

    // The match is case-sensitive, so chrome is not found and the command ends with code 1. Chrome
    // after it is still switched off.
    const ConsoleRun off = Zc(L"disable chrome Chrome");
    EXPECT_EQ(off.exitCode, 1u) << "names are exact";
    EXPECT_EQ(LinesOf(off.out), (std::vector<std::string>{"该规则不存在：chrome", "已关闭规则：Chrome"}));
    EXPECT_EQ(SwitchOf(core_, "Chrome"), "False");
    EXPECT_EQ(SwitchOf(core_, "谷歌缓存"), "True");

    // When no name matches, the sum file must stay byte for byte the same.
    const std::string sum = ReadFileBytes(core_.PathOf(paths::kSum));
    EXPECT_EQ(Zc(L"enable Nobody").exitCode, 1u);
    EXPECT_EQ(ReadFileBytes(core_.PathOf(paths::kSum)), sum) << "no known name, no write";
}

TEST_F(ConsoleCommandsTest, DeleteRemovesTheRuleAndThenReportsItMissing) {
    ImportRule(NamedRule("Chrome"));
    ImportRule(NamedRule("谷歌缓存"));
    // Deleting removes each rule's folder under Rules\Program and leaves the sealed config list as
    // a CRLF and two #### lines.
    const ConsoleRun first = Zc(L"delete Chrome 谷歌缓存");
    EXPECT_EQ(first.exitCode, 0u);
    EXPECT_EQ(LinesOf(first.out),
              (std::vector<std::string>{"已成功删除规则：Chrome", "已成功删除规则：谷歌缓存"}));
    EXPECT_FALSE(FileExists(programFolder_ / "Rules\\Program\\Chrome"));
    EXPECT_FALSE(FileExists(programFolder_ / "Rules\\Program\\谷歌缓存"));
    EXPECT_EQ(core_.ReadSealedText(core_.PathOf(paths::kConfigList)), "\r\n####\r\n####");

    const ConsoleRun again = Zc(L"delete Chrome");
    EXPECT_EQ(again.exitCode, 1u);
    EXPECT_EQ(LinesOf(again.out), std::vector<std::string>{"该规则不存在！"});
}

TEST_F(ConsoleCommandsTest, CheckReportsTheFindingsOfScriptsAndPackages) {
    // Three script lines; the assertion below requires at least one error per line.
    const std::string faulty = "RMF Temp\\x.log\r\nrmf C:\\Temp\\a.log\r\nRMR %%dir%%\\Cache";
    std::vector<std::string> expected;
    int errors = 0;
    // The expected lines come from CheckRuleScript and FindingText run in the test process, one
    // per finding. They are followed by a totals line where the warnings are all findings that are
    // not errors.
    for (const RuleFinding& finding : CheckRuleScript(faulty)) {
        expected.push_back(FindingText(finding));
        errors += LevelOf(finding.problem) == FindingLevel::Error ? 1 : 0;
    }
    ASSERT_GE(errors, 3) << "one error a line at least";
    expected.push_back("共发现" + std::to_string(errors) + "个错误，" +
                       std::to_string(expected.size() - errors) + "个警告。");

    // A locked package holding the same script, opened with its key as the password, must give the
    // same findings.
    RuleSpec locked;
    locked.lockLoad = "True";
    locked.scriptKey = "key";
    locked.script = faulty;
    const std::string lockedPackage = PlacePackage(locked, "locked.zcp");
    RuleSpec sound;
    sound.script = "RMF C:\\Temp\\a.log\r\nECHO done";
    const struct {
        std::wstring arguments;
        DWORD exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {L"check faulty.txt", 1, expected},
        {L"check \"" + ToWide(lockedPackage) + L"\" --password key", 1, expected},
        {L"check sound.zcp", 0, {"未发现问题。"}},
        {L"check locked.zcp --password wrong", 2, {"密码错误，无法读取该规则的脚本！"}},
        {L"check damaged.zcp", 2, {"该配置文件已损坏，若多次导入均报错则说明文件彻底损坏"}},
        {L"check missing.txt", 2, {"找不到文件：missing.txt"}},
    };
    PlaceFile("faulty.txt", faulty);
    PlacePackage(sound, "sound.zcp");
    // A file of repeated filler bytes, which the package reader must reject as damaged.
    PlaceFile("damaged.zcp", std::string(48, '\x11'));
    // A wrong password, a damaged package and a missing file are refusals with code 2. Findings
    // give code 1, and a clean script gives code 0.
    for (const auto& check : cases) {
        const ConsoleRun run = Zc(check.arguments);
        EXPECT_EQ(run.exitCode, check.exitCode) << ToGbk(check.arguments);
        EXPECT_EQ(LinesOf(run.out), check.lines) << ToGbk(check.arguments);
    }
    EXPECT_FALSE(FileExists(programFolder_ / "Bin")) << "a check touches no program folder";
}

// Output that nobody can take (a closed pipe, a full disk) is no success,
// whatever else the command did.
TEST_F(ConsoleCommandsTest, OutputThatCannotBeWrittenGivesCodeOne) {
    ImportRule(NamedRule("Chrome"));
    for (const wchar_t* arguments : {L"list", L"list --json", L"help", L"enable Chrome"}) {
        // The second argument makes the command's standard output unwritable. Each printing
        // command must then end with code 1 and a last line on standard error.
        const ConsoleRun run = Zc(arguments, true);
        EXPECT_EQ(run.exitCode, 1u) << ToGbk(arguments);
        EXPECT_EQ(LinesOf(run.err).back(), "无法写入标准输出，输出不完整。") << ToGbk(arguments);
    }
    // enable Chrome still switched the rule on, even though its output was lost.
    EXPECT_EQ(SwitchOf(core_, "Chrome"), "True") << "the command itself was carried out";
    // delete Nobody already fails with code 1, so its code stays 1.
    EXPECT_EQ(Zc(L"delete Nobody", true).exitCode, 1u);
    EXPECT_EQ(Zc(L"import missing.zcp", true).exitCode, 2u) << "a refusal keeps its own code";
}

TEST_F(ConsoleCommandsTest, Utf8ShapesOnlyRedirectedText) {
    ImportRule(NamedRule("Chrome"));
    // Without --utf8, redirected text is GBK, matching the narrow literals here byte for byte.
    // With --utf8, the second delete's not-found message arrives as UTF-8.
    const ConsoleRun gbk = Zc(L"delete Chrome");
    EXPECT_EQ(gbk.out, "已成功删除规则：Chrome\r\n");
    const ConsoleRun utf8 = Zc(L"delete Chrome --utf8");
    EXPECT_EQ(utf8.out, Utf8OfText("该规则不存在！") + "\r\n");
}

// A program folder whose path GBK cannot hold (a profile named in another
// alphabet) is reached by its short name: zc works there and keeps its state
// in that folder, never taking it for a folder in use.
TEST_F(ConsoleCommandsTest, AProgramFolderNamedOutsideGbkWorksThroughItsShortName) {
    // One Latin name with diacritics and one Hangul name, neither of which GBK can hold.
    for (const std::wstring name : {L"\u0141\u00f3d\u017a", L"\ud55c\uad6d"}) {
        const std::wstring folder = ToWide(files_.Path()) + L"\\" + name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        ASSERT_TRUE(GbkFolderPath(folder).size() > 0) << "no short name to reach the folder by";
        const std::wstring exe = folder + L"\\zc.exe";
        ASSERT_TRUE(CopyFileW(ToWide(exe_).c_str(), exe.c_str(), TRUE));
        // The copied zc runs from inside that folder and must keep its keep list in that folder's
        // Bin\Config. The list is checked through the wide path.
        const ConsoleRun added = RunConsoleProgram(exe, L"keep add HKCU\\Software\\Vendor", folder);
        EXPECT_EQ(added.exitCode, 0u) << added.err;
        EXPECT_EQ(LinesOf(added.out), std::vector<std::string>{"已加入保留列表：HKCU\\Software\\Vendor"});
        const std::wstring keepList = folder + L"\\Bin\\Config\\KeepList.txt";
        EXPECT_NE(GetFileAttributesW(keepList.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

} // namespace
} // namespace zc::testing
