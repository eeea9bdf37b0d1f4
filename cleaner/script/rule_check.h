#pragma once
// The check of a rule script before it leaves the maker: every line is read
// as the interpreter reads it, and what would fail, do nothing or be refused
// by the deletion guard at run time is reported with its line. Needs no
// machine: targets are judged by their spelling only.
#include <string>
#include <vector>

namespace zc {

enum class RuleProblem {
    // Errors: the line cannot work as written.
    LeadingBlank,
    CommandCase,
    NoBlankAfterCommand,
    UnknownCommand,
    RegistryFieldsMissing,
    EmptyVariableName,
    UnknownHive,
    MaskFieldsMissing,
    RecursionSwitch,
    MaskWithoutDot,
    MaskWithSeparator,
    EmptyPath,
    NotFullyQualified,
    VolumeRoot,
    ProtectedFolder,
    UnsetVariable,
    // Warnings: the line works, but perhaps not as meant.
    OddPercentMarks,
    SecondVariable,
    VariableMayEmptyPath,
    IgnoredText,
    HashInRegistryLine,
    WildcardInFile,
};

enum class FindingLevel {
    Error,   // the rule is not exported
    Warning, // the author is asked once before the export
};

struct RuleFinding {
    int line; // 1-based, as in the interpreter's messages
    RuleProblem problem;

    bool operator==(const RuleFinding& other) const { return line == other.line && problem == other.problem; }
};

// Every finding of the script, by line.
std::vector<RuleFinding> CheckRuleScript(const std::string& script);

FindingLevel LevelOf(RuleProblem problem);
// "错误" or "警告".
std::string LevelName(FindingLevel level);
// What is wrong and how to mend it, in a short sentence.
std::string ExplanationOf(RuleProblem problem);
// "第3行 错误：" + the explanation.
std::string FindingText(const RuleFinding& finding);

} // namespace zc
