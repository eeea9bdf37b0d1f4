// The rule check: a table of lines with the findings they must give, and the
// check held against what the interpreter and its deletion guard do.
#include "cleaner/script/rule_check.h"
#include "cleaner/script/script_interpreter.h"
#include "common/folded_names.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/script_lines/hostile_targets.h"
#include "tests/support/recording_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using P = RuleProblem;
using Findings = std::vector<RuleFinding>;

// "GETREG" lines that store the variables d, p and q.
const std::string kStores = "GETREG d CURRENT_USER Software\\Zc\\dir\r\n"
                            "GETREG p LOCAL_MACHINE Software\\Zc\\p\r\n"
                            "GETREG q USERS Software\\Zc\\q\r\n";

// The problem on each of the lines 1 to count.
Findings OnEachLine(P problem, int count) {
    // Line numbers are 1-based, as in the findings the checker returns.
    Findings findings;
    for (int line = 1; line <= count; ++line) {
        findings.push_back({line, problem});
    }
    return findings;
}

Findings OnLine4(std::initializer_list<P> problems) {
    Findings findings;
    for (P problem : problems) {
        findings.push_back({4, problem});
    }
    return findings;
}

// A finding is a 1-based line and a problem. The whole vector is compared, so order and repeats
// matter. "RML C:\My Temp *.log True" splits at the blank, so its path is C:\My and its mask is
// "Temp" with no dot. Its switch is then "*.log", and "True" is left over, which gives three
// findings on one line.
TEST(RuleCheck, FindsWhatEachLineGetsWrong) {
    const struct {
        std::string script;
        Findings findings;
    } cases[] = {
        // Lines that are fine.
        {"", {}},
        {"// comment\r\n\r\nECHO hello\r\nECHO \r\n////", {}},
        {"RMF C:\\Temp\\a.tmp\r\nRMF C:\\My##Files\\a.tmp\r\nRMR C:\\Temp\\cache\r\nRMF "
         "\\\\server\\share\\a.log",
         {}},
        {"RML C:\\Temp *.log True\r\nRML C:\\My##Temp *.* False\r\nRML C:\\ *.tmp False", {}},
        {"RMR C:\\Windows\\Temp\r\nRMR C:\\Users\\%%USER%%\\AppData\\Local\\Temp\r\nRML C:\\Windows *.log "
         "False",
         {}},
        {"RMR C:\\Program Files\\App\\cache\r\nRMR C:\\Users\\Public\\Documents\\Old", {}},
        // Commands.
        {" ECHO x", {{1, P::LeadingBlank}}},
        {"   ", {{1, P::LeadingBlank}}},
        {" // note", {{1, P::LeadingBlank}}},
        {"echo x\r\nRmf C:\\a.txt", {{1, P::CommandCase}, {2, P::CommandCase}}},
        {"ECHO\r\nGETREG\r\nRMR\tC:\\x", OnEachLine(P::NoBlankAfterCommand, 3)},
        {"ECHO a\r\nDEL C:\\x\r\n\r\nRMRX C:\\x", {{2, P::UnknownCommand}, {4, P::UnknownCommand}}},
        // GETREG.
        {"GETREG v CURRENT_USER\r\nGETREG v CURRENT_USER ",
         {{1, P::RegistryFieldsMissing}, {2, P::RegistryFieldsMissing}}},
        {"GETREG  CURRENT_USER Software\\x", {{1, P::EmptyVariableName}}},
        {"GETREG v HKEY_CURRENT_USER Software\\x\r\nGETREG v current_user Software\\x",
         {{1, P::UnknownHive}, {2, P::UnknownHive}}},
        {"GETREG v CURRENT_USER Software\\A B\\c", {{1, P::IgnoredText}}},
        {"GETREG v CURRENT_USER Software\\A##B\\c", {{1, P::HashInRegistryLine}}},
        // RML.
        {"RML C:\\Temp *.log\r\nRML C:\\Temp", {{1, P::MaskFieldsMissing}, {2, P::MaskFieldsMissing}}},
        {"RML C:\\Temp *.log yes\r\nRML C:\\Temp *.log true",
         {{1, P::RecursionSwitch}, {2, P::RecursionSwitch}}},
        {"RML C:\\Temp log True\r\nRML C:\\Temp * False", {{1, P::MaskWithoutDot}, {2, P::MaskWithoutDot}}},
        {"RML C:\\Temp sub\\*.log True\r\nRML C:\\Temp sub/*.log False",
         {{1, P::MaskWithSeparator}, {2, P::MaskWithSeparator}}},
        {"RML C:\\Temp *.log True extra", {{1, P::IgnoredText}}},
        {"RML C:\\My Temp *.log True",
         {{1, P::RecursionSwitch}, {1, P::MaskWithoutDot}, {1, P::IgnoredText}}},
        // Targets.
        {"RMF \r\nRMR \r\nRMR    \r\nRML  *.log True", OnEachLine(P::EmptyPath, 4)},
        {"RMF Temp\\a.txt\r\nRMF \\Temp\\a.txt\r\nRMF C:a.txt\r\nRMR \\\\.\\C:\\Temp\r\nRML Temp *.log False",
         OnEachLine(P::NotFullyQualified, 5)},
        {"RMF %%USER%%\\a.log", {{1, P::NotFullyQualified}}},
        {"RMR C:\\\r\nRMR C:/\r\nRMR C:\\.\r\nRMR C:\\x\\..\r\nRMR \\\\?\\C:\\\r\nRMR \\\\server\\share\r\n"
         "RML D:\\ *.tmp True",
         OnEachLine(P::VolumeRoot, 7)},
        {"RMR C:\\Windows\r\nRMR c:\\windows\\system32\\\r\nRMR C:\\Program Files\r\nRMR C:\\PROGRA~1\r\n"
         "RMR D:\\Program Files (x86)\r\nRMR C:\\ProgramData",
         OnEachLine(P::ProtectedFolder, 6)},
        {"RMR C:\\Users\r\nRMR C:\\Users\\Public\r\nRMR C:\\Users\\%%USER%%\r\n"
         "RMR C:\\Users\\%%USER%%\\AppData\\Roaming\r\nRML C:\\Users\\%%USER%%\\Documents *.* True\r\n"
         "RMR C:\\Windows\\..\\Users\\x\\Desktop\\",
         OnEachLine(P::ProtectedFolder, 6)},
        {"RMF C:\\t\\*.tmp", {{1, P::WildcardInFile}}},
        // Variables.
        {"ECHO [%%v%%]", {{1, P::UnsetVariable}}},
        {"ECHO %%v%%\r\nGETREG v CURRENT_USER Software\\x\r\nECHO %%V%%", {{1, P::UnsetVariable}}},
        {"GETREG v NOWHERE Software\\x\r\nECHO %%v%%", {{1, P::UnknownHive}, {2, P::UnsetVariable}}},
        {"RMR %%dir%%\\Temp\r\nRMF %%dir%%", {{1, P::UnsetVariable}, {2, P::UnsetVariable}}},
        {"ECHO 50%% done", {{1, P::OddPercentMarks}}},
        {kStores + "ECHO %%p%% %%q%%", OnLine4({P::SecondVariable})},
        {kStores + "ECHO %%USER%% %%p%% and %%p%%", {}},
        {kStores + "RMR %%d%%\\Temp", OnLine4({P::VariableMayEmptyPath})},
        {kStores + "RMR C:\\%%d%%", OnLine4({P::VariableMayEmptyPath})},
        {kStores + "RML C:\\Windows\\%%d%% *.log True", OnLine4({P::VariableMayEmptyPath})},
        {kStores + "RMF %%d%%\r\nRML %%d%% *.log True",
         {{4, P::VariableMayEmptyPath}, {5, P::VariableMayEmptyPath}}},
        {kStores + "RMF C:\\Data\\%%d%%\r\nRMR C:\\Data\\%%d%%\r\nRML C:\\Data\\%%d%% *.log True", {}},
    };
    // The script is streamed on failure, so a broken case can be found among the cases.
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRuleScript(c.script), c.findings) << c.script;
    }
}

// The loop takes the problem values to run without gaps from 0 to WildcardInFile. Problems from
// OddPercentMarks on are warnings, and all earlier ones are errors.
TEST(RuleCheck, EveryProblemHasALevelAndAnExplanation) {
    for (int i = 0; i <= static_cast<int>(P::WildcardInFile); ++i) {
        const P problem = static_cast<P>(i);
        EXPECT_FALSE(ExplanationOf(problem).empty()) << i;
        const bool warning = problem >= P::OddPercentMarks;
        EXPECT_EQ(LevelOf(problem), warning ? FindingLevel::Warning : FindingLevel::Error) << i;
    }
    // The text is the line number and the level word, then the same explanation that ExplanationOf
    // gives.
    EXPECT_EQ(FindingText({12, P::VolumeRoot}), "第12行 错误：" + ExplanationOf(P::VolumeRoot));
    EXPECT_EQ(FindingText({3, P::OddPercentMarks}), "第3行 警告：" + ExplanationOf(P::OddPercentMarks));
}

// True as soon as any finding is at the Error level; warnings alone give false.
bool HasError(const Findings& findings) {
    for (const RuleFinding& finding : findings) {
        if (LevelOf(finding.problem) == FindingLevel::Error) {
            return true;
        }
    }
    return false;
}

// Every line that the deletion guard refuses at run time, or that the
// interpreter cannot read, is an error before the export already; the
// program's own folder is the one refusal that only the machine knows.
TEST(RuleCheck, FlagsEveryLineThatTheRunRefuses) {
    std::vector<std::string> lines = {"RMR C:\\Windows",
                                      "RMR C:\\Windows\\System32",
                                      "RMR C:\\Users",
                                      "RMR C:\\Users\\tester",
                                      "RMR C:\\Users\\%%USER%%\\AppData",
                                      "RML C:\\Program##Files *.* True",
                                      "FOO",
                                      "RML C:\\x *.log",
                                      "GETREG v CURRENT_USER"};
    // Targets with an empty refusedPath are left out. So are those whose case-folded line contains
    // "PROG". The rest are moved onto drive C: before being run.
    for (const testing::HostileTarget& target : testing::HostileTargets()) {
        if (*target.refusedPath != '\0' && FoldCase(target.line).find("PROG") == std::string::npos) {
            lines.push_back(testing::OnDrive(target.line, "C:"));
        }
    }
    for (const std::string& line : lines) {
        // A new host and UI for each line, so one line's run cannot change what another finds.
        testing::MemoryScriptHost host;
        testing::RecordingUserInterface ui;
        RunRuleScript(host, ui, "R", line);
        // The run must log an error, and the check must return at least one error-level finding
        // for the same line.
        EXPECT_NE(ui.cleanupLog.find("[ERROR]"), std::string::npos) << line;
        EXPECT_TRUE(HasError(CheckRuleScript(line))) << line << "\n" << ui.cleanupLog;
    }
}

} // namespace
} // namespace zc
