// zc analyze and zc run: the same analysis and run as the page "清理", their
// figures, JSON documents, records and exit codes.
#include "cleaner/run/cleanup_run.h"
#include "cleaner/store/store_paths.h"
#include "cleaner/util/program_folder_lock.h"
#include "common/folded_names.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/console/console_fixture.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/program_resources.h"
#include "tests/support/record_text.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace zc::testing {
namespace {

// Fixture for the analyze and run tests. MakeSandbox lays out four files in three folders, Sweep
// and InstallRules give two switched-on rules that each clear *.tmp from one folder, and
// FilesBelow lets a test see which files survived.
class ConsoleCleanupTest : public ConsoleTest {
  protected:
    // A sandbox and, for each name, one switched-on rule that sweeps its own folder of it.
    void MakeSandbox(const std::string& sandbox) const {
        // The empty suffix comes first so the sandbox itself exists before its subfolders are made
        // inside it.
        for (const char* folder : {"", "\\a", "\\a\\deep", "\\b"}) {
            CreateOneDirectory(sandbox + folder);
        }
        // The sizes make the totals traceable: folder a holds 1500 + 500 = 2000 bytes of *.tmp,
        // which the output shows as 2.0 KB, and b holds 10 bytes. keep.txt does not match *.tmp
        // and must survive every run.
        WriteFileBytes(sandbox + "\\a\\one.tmp", std::string(1500, '1'));
        WriteFileBytes(sandbox + "\\a\\deep\\two.tmp", std::string(500, '2'));
        WriteFileBytes(sandbox + "\\a\\keep.txt", "keep");
        WriteFileBytes(sandbox + "\\b\\three.tmp", std::string(10, '3'));
    }
    // The script is two CRLF-separated lines: an ECHO of the rule's name, which yields the [INFO]
    // line the tests expect, then RML on the folder with the *.tmp pattern and True. The rule on a
    // also removes a\deep\two.tmp, so the sweep reaches subfolders.
    static RuleSpec Sweep(const std::string& name, const std::string& folder) {
        RuleSpec rule;
        rule.name = name;
        rule.script = "ECHO " + name + "\r\nRML " + folder + " *.tmp True";
        return rule;
    }
    // Imported rules start switched off, so one enable command switches on both the GBK-named rule
    // and the ASCII-named rule. Only then do a plain run or analyze pick them up.
    void InstallRules(const std::string& sandbox) const {
        ImportRule(Sweep("扫甲", sandbox + "\\a"));
        ImportRule(Sweep("SweepB", sandbox + "\\b"));
        ASSERT_EQ(Zc(L"enable " + ToWide("扫甲") + L" SweepB").exitCode, 0u);
    }
    // The files below the folder, relative to it.
    static std::vector<std::string> FilesBelow(const std::string& folder) {
        std::vector<std::string> files;
        for (const auto& [path, bytes] : TreeOf(folder)) {
            // TreeOf gives folders the bytes "<folder>". Skipping those leaves only files, so a
            // fresh sandbox yields 4 entries.
            if (bytes != "<folder>") {
                files.push_back(path);
            }
        }
        return files;
    }
};

TEST_F(ConsoleCleanupTest, AnalyzeShowsWhatRunThenDeletesAndRunLeavesItsRecord) {
    const std::string sandbox = files_ / "sandbox";
    MakeSandbox(sandbox);
    InstallRules(sandbox);

    // Analyze reports per rule and in total without deleting anything. 扫甲 finds 2 files (1500 +
    // 500 bytes), SweepB finds 1 file of 10 bytes, and the total of 2010 bytes still rounds to 2.0
    // KB.
    const ConsoleRun analysis = Zc(L"analyze");
    EXPECT_EQ(analysis.exitCode, 0u) << analysis.err;
    EXPECT_EQ(LinesOf(analysis.out),
              (std::vector<std::string>{"[INFO][扫甲]扫甲", "[分析]规则  扫甲：2 个文件，2.0 KB",
                                        "[INFO][SweepB]SweepB", "[分析]规则  SweepB：1 个文件，10 字节",
                                        "[分析]合计：3 个文件，可释放 2.0 KB"}));
    EXPECT_EQ(FilesBelow(sandbox).size(), 4u) << "the analysis deleted files";

    // Naming one rule limits the analysis to it, and --details lists each file. JSON text is
    // UTF-8, hence Utf8OfText on the GBK path before comparing.
    const ConsoleRun details = Zc(L"analyze SweepB --details --json");
    ASSERT_EQ(details.exitCode, 0u);
    const auto document = nlohmann::json::parse(details.out);
    EXPECT_EQ(document["schema"], 1);
    EXPECT_EQ(document["version"], VersionText(exe_, "ProductVersion"));
    EXPECT_EQ(document["files"], 1);
    EXPECT_EQ(document["bytes"], 10);
    EXPECT_EQ(document["details"][0]["path"], Utf8OfText(sandbox + "\\b\\three.tmp"));

    // Of the seven pane lines, only the first, third and last are pinned. The last is checked as a
    // prefix because it ends with the elapsed time.
    const ConsoleRun run = Zc(L"run");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), 7u) << run.out;
    EXPECT_EQ(lines[0], "[系统状态]执行规则  扫甲...");
    EXPECT_EQ(lines[2], "[系统状态]规则  扫甲 已删除 2 个文件，释放 2.0 KB");
    EXPECT_EQ(lines[6].rfind("[系统状态]本次清理共删除 3 个文件，释放 2.0 KB，用时 ", 0), 0u) << lines[6];
    // Only keep.txt remains: every *.tmp in a, a\deep and b is gone.
    EXPECT_EQ(FilesBelow(sandbox), std::vector<std::string>{"a\\keep.txt"});
    // The run leaves exactly one record in the log folder. Its pane part equals the console output
    // plus a closing line counting the deleted files, and its file list has one entry per deleted
    // file.
    const std::vector<std::string> records = NamesIn(core_.PathOf(paths::kLogDir));
    ASSERT_EQ(records.size(), 1u);
    const RecordText record = SplitRecord(ReadFileBytes(core_.PathOf(paths::kLogDir) + "\\" + records[0]));
    EXPECT_EQ(record.pane, run.out + "[INFO]已删除的文件：3 个（路径\t字节）\r\n");
    EXPECT_EQ(record.files.size(), 3u);
}

// A run whose record cannot be made deletes what its rules name, says so
// in the pane and ends with code 1.
TEST_F(ConsoleCleanupTest, ARunWithoutItsRecordEndsWithCodeOne) {
    const std::string sandbox = files_ / "sandbox";
    MakeSandbox(sandbox);
    InstallRules(sandbox);
    // Replacing the log folder with a plain file of the same name makes the record impossible to
    // create, while the rules themselves can still run.
    const std::string logs = core_.PathOf(paths::kLogDir);
    RemoveTreeForTest(logs);
    ASSERT_TRUE(WriteFileBytes(logs, "a file where the records go"));

    // With --json, standard output is a single document. The pane text is a UTF-8 string under
    // "pane", next to the counts of errors and files.
    const ConsoleRun run = Zc(L"run --json");
    EXPECT_EQ(run.exitCode, 1u) << run.out;
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["errors"], 1);
    EXPECT_EQ(document["files"], 3);
    // The error must be the very first pane line (rfind at position 0) and must name the log path.
    EXPECT_EQ(document["pane"].get<std::string>().rfind(
                  Utf8OfText("[ERROR]无法创建本次清理的记录，删除的文件不会被记录：" + logs + "\r\n"), 0),
              0u)
        << run.out;
    EXPECT_EQ(FilesBelow(sandbox), std::vector<std::string>{"a\\keep.txt"});
}

// A lock that cannot be made (its name taken by an object of another kind)
// counts as held.
TEST_F(ConsoleCleanupTest, ARunOnAFolderWhoseLockCannotBeMadeIsRefusedWithCodeThree) {
    const std::string sandbox = files_ / "sandbox";
    MakeSandbox(sandbox);
    InstallRules(sandbox);
    // The event is held only across the one Zc call and is closed right after. This way the lock
    // name is taken exactly while zc tries to make its lock.
    HANDLE squatter =
        CreateEventW(nullptr, TRUE, FALSE, ProgramFolderLockName(programFolder_.Path()).c_str());
    ASSERT_NE(squatter, nullptr);
    const ConsoleRun run = Zc(L"run");
    CloseHandle(squatter);
    // The refusal comes before any rule runs: code 3, nothing on standard output, the held message
    // on standard error, and all four files still present.
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(kProgramFolderHeld), std::string::npos) << run.err;
    EXPECT_EQ(FilesBelow(sandbox).size(), 4u);
}

// The console's run calls the window's run function: the same rules on two
// copies of the sandbox leave the same files.
TEST_F(ConsoleCleanupTest, RunDeletesWhatTheWindowsRunDeletes) {
    // The console run deletes in files_/sandbox. Its JSON details give, as UTF-8, every path it
    // removed.
    MakeSandbox(files_ / "sandbox");
    InstallRules(files_ / "sandbox");
    const ConsoleRun run = Zc(L"run --json");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    std::vector<std::string> consoleDeleted;
    for (const auto& file : document["details"]) {
        consoleDeleted.push_back(file["path"].get<std::string>());
    }

    // A second sandbox in another temporary folder receives the same files, so both runs start
    // from identical trees.
    const TempFolder copy;
    MakeSandbox(copy / "sandbox");
    RecordingUserInterface window;
    // The installed rules still point at the first sandbox. The two names are therefore deleted
    // and imported again aimed at the copy before RunCleanup runs them.
    ASSERT_EQ(Zc(L"delete " + ToWide("扫甲") + L" SweepB").exitCode, 0u);
    InstallRules(copy / "sandbox");
    std::vector<std::string> windowDeleted;
    for (const RemovedFile& file : RunCleanup(core_, window).files) {
        // Each path is cut after its temporary-folder prefix so both lists hold sandbox-relative
        // paths. Console paths are already UTF-8 and are cut by the UTF-8 length of the prefix;
        // window paths are cut first and converted afterwards.
        windowDeleted.push_back(Utf8OfText(file.path.substr(copy.Path().size())));
    }
    for (std::string& path : consoleDeleted) {
        path = path.substr(Utf8OfText(files_.Path()).size());
    }
    // Sorting removes any difference in the order the two runs deleted files.
    std::sort(consoleDeleted.begin(), consoleDeleted.end());
    std::sort(windowDeleted.begin(), windowDeleted.end());
    EXPECT_EQ(consoleDeleted, windowDeleted);
    EXPECT_EQ(consoleDeleted.size(), 3u);
    // The surviving files match too, so neither side removed anything beyond what it listed.
    EXPECT_EQ(FilesBelow(copy / "sandbox"), FilesBelow(files_ / "sandbox"));
}

// An unknown name is a fault of usage: nothing runs, not even the known names.
TEST_F(ConsoleCleanupTest, NamedRulesRunSwitchedOffUnknownNamesRunNothingAndFaultsGiveCodeOne) {
    const std::string sandbox = files_ / "sandbox";
    MakeSandbox(sandbox);
    // SweepB is imported but never enabled. Faulty's script aims RMR at the bare drive root, which
    // a run must refuse.
    ImportRule(Sweep("SweepB", sandbox + "\\b"));
    RuleSpec faulty;
    faulty.name = "Faulty";
    faulty.script = "RMR C:\\";
    ImportRule(faulty);

    // Each command names one known rule and one unknown rule. The result must be code 2 and an
    // empty standard output, even for the --json form.
    for (const wchar_t* command : {L"run SweepB Nobody", L"analyze SweepB Nobody --json"}) {
        const ConsoleRun unknown = Zc(command);
        EXPECT_EQ(unknown.exitCode, 2u) << ToGbk(command);
        EXPECT_EQ(
            LinesOf(unknown.err),
            (std::vector<std::string>{"没有名为“Nobody”的规则。",
                                      "未执行任何规则。规则名称须与 zc list 所列的完全相同（区分大小写）。"}))
            << ToGbk(command);
        EXPECT_EQ(unknown.out, "") << ToGbk(command);
    }
    EXPECT_EQ(FilesBelow(sandbox).size(), 4u);
    // The log folder stays empty: a refused command writes no record.
    EXPECT_TRUE(NamesIn(programFolder_ / "Bin\\Log").empty());

    // Naming a rule runs it whatever its switch says. Only b\three.tmp goes, so 4 files become 3.
    const ConsoleRun named = Zc(L"run SweepB"); // switched off, but named
    EXPECT_EQ(named.exitCode, 0u) << named.out;
    EXPECT_EQ(FilesBelow(sandbox).size(), 3u);
    EXPECT_EQ(named.out.find("Faulty"), std::string::npos)
        << "a rule not named is passed over without a line";

    // Faulty runs only because it is named. Its refused deletion counts as a fault, giving code 1
    // and an [ERROR] line in the pane.
    const ConsoleRun refused = Zc(L"run Faulty");
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_NE(refused.out.find("[ERROR]执行规则  Faulty时，路径不完整或受保护，已拒绝删除：C:\\"),
              std::string::npos)
        << refused.out;
}

// The program a rule cleans is running: run passes over the rule unless
// --force is given, analyze marks it; once it ends, nothing is said of it.
TEST_F(ConsoleCleanupTest, ARuleWhoseProgramRunsIsSkippedUnlessForced) {
    const std::string sandbox = files_ / "sandbox";
    MakeSandbox(sandbox);
    // Chat sweeps folder b and names a program. While a process of that name runs, the rule is
    // treated specially.
    RuleSpec chat = Sweep("Chat", sandbox + "\\b");
    // Compared as a bare name, in any case; each test process has its own program to find.
    const std::string name = "ZcChat" + std::to_string(GetCurrentProcessId());
    chat.processName = "C:\\Programs\\" + name + ".EXE";
    ImportRule(chat);
    ASSERT_EQ(Zc(L"enable Chat").exitCode, 0u);
    // A copy of the busy test program under the rule's bare name. It keeps running for as long as
    // the RunningProgram object lives.
    const std::string image = files_ / (name + ".exe");
    ASSERT_TRUE(CopyOneFile(WindowsPathOfUnixPath(ZC_BUSY_PROGRAM_EXE), image));
    auto program = std::make_unique<RunningProgram>(image, files_.Path());
    ASSERT_TRUE(program->Started());

    // Analyze still counts the file but adds a marker that the figure may be incomplete, naming
    // the program as App.
    const ConsoleRun analysis = Zc(L"analyze");
    EXPECT_NE(analysis.out.find("[分析]规则  Chat：1 个文件，10 字节（程序  App 正在运行，数字可能不完整）"),
              std::string::npos)
        << analysis.out;
    // Without --force, the skip is a fault: code 1, the skip message as the first pane line, a
    // hint naming --force on standard error, and the file left in place.
    const ConsoleRun skipped = Zc(L"run");
    EXPECT_EQ(skipped.exitCode, 1u);
    EXPECT_EQ(LinesOf(skipped.out).front(), "[系统状态]程序  App 正在运行，已跳过规则  Chat!") << skipped.out;
    EXPECT_NE(skipped.err.find("--force"), std::string::npos);
    EXPECT_TRUE(FileExists(sandbox + "\\b\\three.tmp"));

    const ConsoleRun forced = Zc(L"run --force");
    EXPECT_EQ(forced.exitCode, 0u) << forced.out;
    EXPECT_FALSE(FileExists(sandbox + "\\b\\three.tmp"));

    program.reset(); // the program ends
    // After the program has stopped, a fresh file in b is removed by a plain run that opens with
    // the ordinary execute line and no skip message.
    WriteFileBytes(sandbox + "\\b\\three.tmp", "again");
    const ConsoleRun plain = Zc(L"run");
    EXPECT_EQ(plain.exitCode, 0u);
    EXPECT_EQ(LinesOf(plain.out).front(), "[系统状态]执行规则  Chat...");
    EXPECT_FALSE(FileExists(sandbox + "\\b\\three.tmp"));
}

} // namespace
} // namespace zc::testing

namespace zc::testing {
namespace {

// A key of the test's own below Software\ZcTest, with one value, in HKCU or HKLM.
class TestKey {
  public:
    // Creates the key in the 64-bit registry view with one DWORD named Value set to 1. Exists and
    // the destructor use the same view, so all three see the same key.
    TestKey(HKEY root, const std::wstring& name) : root_(root), path_(L"Software\\ZcTest\\" + name) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        const DWORD value = 1;
        RegSetValueExW(key, L"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
    // Deletes only this key, in the same view. The result is ignored, so a key already removed by
    // a run causes no trouble.
    ~TestKey() { RegDeleteKeyExW(root_, path_.c_str(), KEY_WOW64_64KEY, 0); }
    // Opens the key for reading and closes it if opened. Success of the open is the answer.
    bool Exists() const {
        HKEY key = nullptr;
        const bool exists =
            RegOpenKeyExW(root_, path_.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS;
        if (exists) {
            RegCloseKey(key);
        }
        return exists;
    }
    // As the report and a request write it: "HKLM\Software\ZcTest\...".
    std::string Text() const { return (root_ == HKEY_LOCAL_MACHINE ? "HKLM\\" : "HKCU\\") + ToGbk(path_); }

  private:
    HKEY root_;
    std::wstring path_;
};

// An elevated zc (here: Wine's, which may do anything) cleans only what lies
// outside every user profile, and of the registry only HKLM: from the rules,
// or from the request a standard account's window wrote.
class MachineWideTest : public ConsoleCleanupTest {
  protected:
    // The process id in each name keeps test processes from sharing folders or keys. outside_ sits
    // directly under C:\, while files_/profile lies inside a profile, and each gets a 5-byte
    // old.tmp.
    MachineWideTest()
        : outside_("C:\\ZcMachineWide-" + std::to_string(GetCurrentProcessId())),
          machineKey_(HKEY_LOCAL_MACHINE, L"MachineWide-" + std::to_wstring(GetCurrentProcessId())),
          userKey_(HKEY_CURRENT_USER, L"MachineWide-" + std::to_wstring(GetCurrentProcessId())) {
        CreateOneDirectory(outside_);
        CreateOneDirectory(files_ / "profile");
        for (const std::string& folder : {outside_, std::string(files_ / "profile")}) {
            EXPECT_TRUE(WriteFileBytes(folder + "\\old.tmp", "12345"));
        }
    }
    // Only outside_ needs removing here. The profile folder lives in files_, and both keys delete
    // themselves in their own destructors.
    ~MachineWideTest() override { RemoveTreeForTest(outside_); }

    std::string outside_;
    TestKey machineKey_;
    TestKey userKey_;
};

TEST_F(MachineWideTest, ARunOfTheMachineWidePartLeavesEveryProfileAlone) {
    ASSERT_NE(FoldCase(files_.Path()).find("\\USERS\\"), std::string::npos) << "the files lie in a profile";
    ImportRule(Sweep("Both", files_ / "profile"));
    RuleSpec outside = Sweep("Outside", outside_);
    ImportRule(outside);

    // Both named rules run, but only Outside's folder lies outside every profile. So the JSON
    // counts 1 file, and the profile's old.tmp stays.
    const ConsoleRun run = Zc(L"run --machine-wide --json Both Outside");
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["files"], 1);
    EXPECT_FALSE(FileExists(outside_ + "\\old.tmp"));
    EXPECT_TRUE(FileExists(files_ / "profile\\old.tmp"));
}

TEST_F(MachineWideTest, TheRequestsTargetsGoThroughTheGuardsAndOnlyTheMachineWideOnesGo) {
    // The file in the profile and the HKCU key are what a forged or stale request could name.
    const std::string lines[] = {"ZC-MACHINE-WIDE 1",
                                 "[规则]系统日志",
                                 "[文件]" + outside_ + "\\old.tmp",
                                 "[文件]" + std::string(files_ / "profile\\old.tmp"),
                                 "[注册表]" + machineKey_.Text(),
                                 "[注册表]" + userKey_.Text()};
    // The request is the line ZC-MACHINE-WIDE 1, a rule name, then one [文件] or [注册表] line per
    // target, all joined with CRLF.
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    const std::string request = PlaceFile("request.txt", text);

    // With --request, the elevated run takes its targets from the file. The guards let only the
    // file outside the profile and the HKLM key through.
    const ConsoleRun run = Zc(L"run --machine-wide --request \"" + ToWide(request) + L"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    EXPECT_FALSE(FileExists(outside_ + "\\old.tmp"));
    EXPECT_TRUE(FileExists(files_ / "profile\\old.tmp"));
    EXPECT_FALSE(machineKey_.Exists());
    EXPECT_TRUE(userKey_.Exists());
    // The run's pane is written next to the request as request.txt.pane. Its summary counts one
    // file of 5 bytes and one registry key.
    const std::string pane = ReadFileBytes(request + ".pane");
    EXPECT_NE(pane.find("[系统状态]规则  系统日志 已删除 1 个文件，释放 5 字节，删除 1 个注册表项\r\n"),
              std::string::npos)
        << pane;
    // Deleting the HKLM key leaves exactly one backup in the log folder whose name contains
    // -machine.reg.
    const std::vector<std::string> machineBackups = FilesBelow(core_.PathOf(paths::kLogDir));
    EXPECT_EQ(
        std::count_if(machineBackups.begin(), machineBackups.end(),
                      [](const std::string& name) { return name.find("-machine.reg") != std::string::npos; }),
        1);

    // A request without the ZC-MACHINE-WIDE line is refused with code 2. So is a valid request
    // given without --machine-wide.
    const std::string damaged = PlaceFile("damaged.txt", "[文件]C:\\x.tmp\r\n");
    const ConsoleRun refused = Zc(L"run --machine-wide --request \"" + ToWide(damaged) + L"\"");
    EXPECT_EQ(refused.exitCode, 2u);
    EXPECT_EQ(Zc(L"run --request \"" + ToWide(request) + L"\"").exitCode, 2u);
}

} // namespace
} // namespace zc::testing
