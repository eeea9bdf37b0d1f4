// zc import: plain, locked, duplicate and damaged packages, and the refusal
// while the window works on the same folder.
#include "cleaner/shell/main_window.h"
#include "cleaner/store/registration_list.h"
#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "tests/console/console_fixture.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/window_driver.h"

namespace zc::testing {
namespace {

// The exact lines the program prints for each import outcome, compared as whole output lines
// below.
const char* const kImported = "已导入！";
const char* const kDuplicate = "该配置文件在库中同名配置文件，已拒绝导入！";
const char* const kDamaged = "该配置文件已损坏，若多次导入均报错则说明文件彻底损坏";
const char* const kNotAPackage = "请选择以.zcp结尾的ZC-Rules文件";

// LockLoad "True" with a scriptKey gives a password-protected package, and the tests hand that key
// back through --password.
RuleSpec LockedRule() {
    RuleSpec rule;
    rule.name = "Locked";
    rule.lockLoad = "True";
    rule.scriptKey = "my secret";
    rule.script = "RMF C:\\Temp\\locked.log";
    return rule;
}

using ConsoleImportTest = ConsoleTest;

TEST_F(ConsoleImportTest, APlainPackageIsRegisteredWithItsFilesAndASecondImportIsRefused) {
    const RuleSpec rule;
    const std::string package = PlacePackage(rule);
    const ConsoleRun first = Zc(L"import \"" + ToWide(package) + L"\"");
    EXPECT_EQ(first.exitCode, 0u);
    EXPECT_EQ(LinesOf(first.out), std::vector<std::string>{kImported});
    EXPECT_EQ(first.err, "");
    // With the one default rule registered, the sealed config list holds just its name between the
    // && markers.
    EXPECT_EQ(core_.ReadSealedText(core_.PathOf(paths::kConfigList)), "\r\n&&Chrome&&");
    EXPECT_EQ(ReadFileBytes(programFolder_ / "Rules\\Program\\Chrome\\Member.zcc"), MemberText(rule));
    EXPECT_EQ(core_.ReadRuleScript("Chrome"), rule.script);
    // The package itself is kept byte for byte under Rules\Bukkit, and the temp file used while
    // importing is gone afterwards.
    EXPECT_EQ(ReadFileBytes(programFolder_ / "Rules\\Bukkit\\Chrome.zcp"), ReadFileBytes(package));
    EXPECT_FALSE(FileExists(programFolder_ / "Rules\\Temp\\temp"));

    const auto before = TreeOf(programFolder_.Path());
    // The bare name resolves only because Zc runs in files_; the refusal must leave the whole
    // program folder untouched.
    const ConsoleRun second = Zc(L"import Chrome.zcp"); // relative to the current folder
    EXPECT_EQ(second.exitCode, 2u);
    EXPECT_EQ(LinesOf(second.out), std::vector<std::string>{kDuplicate});
    EXPECT_EQ(TreeOf(programFolder_.Path()), before);
}

TEST_F(ConsoleImportTest, RefusedFilesLeaveTheLibraryAsItWas) {
    ImportRule(RuleSpec{});
    // Three unreadable packages (random bytes, a 40-byte cut, an empty file) are reported as
    // damaged, while a wrong extension is refused before reading; "rule.ZCP" shows that the
    // extension check goes by case.
    const struct {
        const char* fileName;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"random.zcp", std::string(64, '\x5a'), kDamaged},
        {"cut.zcp", PackageBytes(RuleSpec{"Other"}).substr(0, 40), kDamaged},
        {"empty.zcp", "", kDamaged},
        {"rule.ZCP", PackageBytes(RuleSpec{"Other"}), kNotAPackage},
        {"rule.txt", PackageBytes(RuleSpec{"Other"}), kNotAPackage},
    };
    // One snapshot taken after the single good import serves every case, so any leftover from an
    // earlier refusal also fails the later ones.
    const auto before = TreeOf(programFolder_.Path());
    for (const auto& refused : cases) {
        const std::string path = PlaceFile(refused.fileName, refused.bytes);
        const ConsoleRun run = Zc(L"import \"" + ToWide(path) + L"\"");
        EXPECT_EQ(run.exitCode, 2u) << refused.fileName;
        EXPECT_EQ(LinesOf(run.out), std::vector<std::string>{refused.message}) << refused.fileName;
        EXPECT_EQ(TreeOf(programFolder_.Path()), before) << refused.fileName;
    }
    // A file that does not exist gets the same damaged message and exit code 2, not a message of
    // its own.
    const ConsoleRun missing = Zc(L"import nowhere.zcp");
    EXPECT_EQ(missing.exitCode, 2u);
    EXPECT_EQ(LinesOf(missing.out), std::vector<std::string>{kDamaged});
}

TEST_F(ConsoleImportTest, ALockedPackageTakesItsPasswordFromTheOption) {
    const RuleSpec rule = LockedRule();
    const std::wstring package = L"\"" + ToWide(PlacePackage(rule)) + L"\"";

    // A wrong password prints the two prompt lines and then the failure line, ends with 2, and
    // registers nothing.
    const ConsoleRun wrong = Zc(L"import " + package + L" --password wrong");
    EXPECT_EQ(wrong.exitCode, 2u);
    EXPECT_EQ(LinesOf(wrong.out),
              (std::vector<std::string>{"请在接下来的窗口中提供密码", "输入密码后请重新导入！",
                                        "密码错误，导入失败！"}));
    EXPECT_EQ(ListedRuleNames(core_.ReadSealedText(core_.PathOf(paths::kConfigList))),
              std::vector<std::string>{});

    // Without a console there is no one to ask.
    const ConsoleRun unasked = Zc(L"import " + package);
    EXPECT_EQ(unasked.exitCode, 2u);
    // Detached, the program cannot prompt, so it must point to the --password option instead.
    EXPECT_NE(unasked.out.find("--password"), std::string::npos) << unasked.out;

    // The quotes keep the key with its space as one argument.
    const ConsoleRun right = Zc(L"import " + package + L" --password \"my secret\"");
    EXPECT_EQ(right.exitCode, 0u) << right.out;
    EXPECT_EQ(LinesOf(right.out),
              (std::vector<std::string>{"请在接下来的窗口中提供密码", "输入密码后请重新导入！",
                                        "密码正确，请重新导入即可！", "已验证密码，单击确定继续导入！",
                                        kImported}));
    // The accepted key is stored as LoadPass in the rule's section of the rules file.
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kRules), "Locked", "LoadPass"), "my secret");
    EXPECT_EQ(core_.ReadRuleScript("Locked"), rule.script);
    EXPECT_FALSE(FileExists(programFolder_ / "Rules\\Temp\\temp"));
}

// Options are read once, in order: a password that reads like an option is
// the password, and does not switch the output to UTF-8.
TEST_F(ConsoleImportTest, APasswordIsNeverTakenForAnOption) {
    RuleSpec rule = LockedRule();
    // The key is set to text that looks like the --utf8 option, to show that --password takes the
    // next token as it stands.
    rule.scriptKey = "--utf8";
    const std::string package = PlacePackage(rule);
    const ConsoleRun run = Zc(L"import \"" + ToWide(package) + L"\" --password --utf8");
    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    // kImported is compared as the GBK bytes the source holds; had --utf8 been taken as an option,
    // the last line would come out as UTF-8 and differ.
    EXPECT_EQ(LinesOf(run.out).back(), kImported) << "written as GBK";
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kRules), "Locked", "LoadPass"), "--utf8");
}

TEST_F(ConsoleImportTest, ChineseRuleNamesAndPathsArriveWhole) {
    RuleSpec rule;
    rule.name = "谷歌缓存";
    CreateOneDirectory(files_ / "规则包");
    // The subpath puts the package into the Chinese-named folder made just above, so both the
    // folder and the file name travel through the command line.
    const std::string package = PlacePackage(rule, "规则包\\谷歌缓存.zcp");
    const ConsoleRun run = Zc(L"import \"" + ToWide(package) + L"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    EXPECT_TRUE(FileExists(programFolder_ / "Rules\\Program\\谷歌缓存\\Main.zcc"));
    EXPECT_TRUE(FileExists(programFolder_ / "Rules\\Bukkit\\谷歌缓存.zcp"));

    // A character that GBK lacks cannot be program text: refused, not guessed at.
    const ConsoleRun foreign = Zc(L"enable \u00e9t\u00e9 \u0e01");
    // Exit 2 with a stderr line naming GBK shows the argument was refused rather than passed on
    // with replaced characters.
    EXPECT_EQ(foreign.exitCode, 2u);
    EXPECT_NE(foreign.err.find("GBK"), std::string::npos) << foreign.err;
}

TEST_F(ConsoleImportTest, NothingChangesWhileTheWindowWorksOnTheFolder) {
    const std::string cleaner = programFolder_ / "Zephon Cleaner.exe";
    // The window program goes into the same program folder, so both programs work on one library.
    ASSERT_TRUE(CopyOneFile(WindowsPathOfUnixPath(ZC_CLEANER_EXE), cleaner));
    const std::wstring package = L"\"" + ToWide(PlacePackage(RuleSpec{})) + L"\"";
    {
        RunningProgram window(cleaner, programFolder_.Path());
        HWND main = window.WaitForWindow(kMainWindowClass);
        ASSERT_NE(main, nullptr);
        // The tree snapshot must wait until Rules\Bukkit exists; otherwise the window's own setup
        // of the folder could show up as a change.
        ASSERT_TRUE(WaitUntil([this] { return IsDirectory(programFolder_ / "Rules\\Bukkit"); }));
        const auto before = TreeOf(programFolder_.Path());
        for (const wchar_t* command :
             {L"import ", L"enable Chrome", L"disable Chrome", L"delete Chrome", L"run", L"analyze"}) {
            // Only the import entry starts with 'i', and its trailing space separates the quoted
            // package path that is appended.
            const ConsoleRun run = Zc(command + (command[0] == L'i' ? package : L""));
            // Each changing command ends with 3, prints nothing on stdout and names the busy
            // folder on stderr.
            EXPECT_EQ(run.exitCode, 3u) << ToGbk(command);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("正在使用此程序文件夹"), std::string::npos) << run.err;
        }
        EXPECT_EQ(TreeOf(programFolder_.Path()), before);
        EXPECT_EQ(Zc(L"list").exitCode, 0u) << "reading the list needs no hold on the folder";
        // The window is closed inside the block, so RunningProgram is torn down before the final
        // import.
        ASSERT_TRUE(window.CloseAndWait(main));
    }
    // With the window gone the same import succeeds, so the refusals came from the running window
    // alone.
    EXPECT_EQ(Zc(L"import " + package).exitCode, 0u);
}

} // namespace
} // namespace zc::testing
