/*
 * Checks a rule script line by line before it runs and returns its findings, each with a line
 * number. ScriptChecker reads the lines in order, expands each line's variables to empty values
 * while noting which variable was looked up, classifies the line and runs the checks for its
 * command. A GETREG line adds its variable to stored_, so a later use counts as set and an earlier
 * use is reported as unset. Target paths are judged as DeletionGuard and the protected-folder list
 * would judge their spelling. The level of a finding follows from its problem's place in
 * RuleProblem, and its text comes from kProblemTexts.
 */
#include "cleaner/script/rule_check.h"

#include "cleaner/script/pattern_delete.h"
#include "cleaner/script/registry_reference.h"
#include "cleaner/script/script_line.h"
#include "cleaner/script/variables.h"
#include "cleaner/script/well_known_folders.h"
#include "common/file_mask.h"
#include "common/folded_names.h"
#include "common/gbk_text.h"
#include "common/windows_path.h"

#include <optional>
#include <set>

namespace zc {
namespace {

struct ProblemText {
    RuleProblem problem;
    const char* explanation;
};

// Looked up by ExplanationOf; a problem missing from the table gets an empty explanation.
const ProblemText kProblemTexts[] = {
    {RuleProblem::LeadingBlank, "行首有空格，该行无法识别：请删去行首的空格"},
    {RuleProblem::CommandCase, "命令须大写：ECHO、RMF、RMR、RML、GETREG"},
    {RuleProblem::NoBlankAfterCommand, "命令后缺少空格和参数：请在命令后空一格再写参数"},
    {RuleProblem::UnknownCommand, "无法识别的命令：只能用ECHO、RMF、RMR、RML、GETREG，注释以//开头"},
    {RuleProblem::RegistryFieldsMissing, "GETREG缺少参数：请写GETREG 变量名 样式 注册表路径，以一个空格分隔"},
    {RuleProblem::EmptyVariableName, "GETREG的变量名为空：参数之间只能有一个空格"},
    {RuleProblem::UnknownHive,
     "样式无法识别，该行什么也不做：请用CURRENT_USER、USERS、CLASSES_ROOT、CURRENT_CONFIG或LOCAL_MACHINE"},
    {RuleProblem::MaskFieldsMissing, "RML缺少参数：请写RML 目录 文件掩码 True或False，以一个空格分隔"},
    {RuleProblem::RecursionSwitch, "RML的最后一项须为True或False，否则该行什么也不做"},
    {RuleProblem::MaskWithoutDot, "文件掩码中没有“.”，运行时只会弹出提示：请写如*.log或*.*"},
    {RuleProblem::MaskWithSeparator, "文件掩码不能含“\\”或“/”：目录写在第二项，掩码只写文件名"},
    {RuleProblem::EmptyPath, "缺少路径：请在命令后写出完整路径"},
    {RuleProblem::NotFullyQualified,
     "路径不完整，运行时会被拒绝：请从盘符写起，如C:\\...，或写\\\\服务器\\共享\\..."},
    {RuleProblem::VolumeRoot, "不能删除或遍历整个驱动器或共享：请写到其中具体的文件夹"},
    {RuleProblem::ProtectedFolder, "这是系统、程序或用户文件夹，运行时会被拒绝：请写到其中具体的子文件夹"},
    {RuleProblem::UnsetVariable, "变量在存入它的GETREG行之前使用，值为空：请先用GETREG读取，或检查变量名"},
    {RuleProblem::OddPercentMarks, "“%%”的个数为奇数，有变量未闭合：变量写作%%名字%%"},
    {RuleProblem::SecondVariable, "一行只展开一个变量（%%USER%%除外），其余原样保留：请分成几行来写"},
    {RuleProblem::VariableMayEmptyPath, "变量读到的值为空时，路径会不完整、成为根目录或受保护的文件夹，运行时"
                                        "会被拒绝：请在变量前写出固定的上级文件夹"},
    {RuleProblem::IgnoredText,
     "第三项参数之后的内容会被忽略：RML参数中的空格请写作##，GETREG的路径不能含空格"},
    {RuleProblem::HashInRegistryLine, "GETREG行中的##不会变为空格，会原样用于注册表"},
    {RuleProblem::WildcardInFile, "RMF只删除一个文件，不认通配符：按掩码删除请用RML"},
};

// Used only to explain an unrecognised line, matched after case folding.
const char* const kKeywords[] = {"ECHO", "RMF", "RMR", "RML", "GETREG"};

// What makes a line unrecognised.
RuleProblem UnrecognisedProblem(const std::string& line) {
    // Leading whitespace is reported first, since it hides whatever command follows.
    if (line[0] == ' ' || line[0] == '\t') {
        return RuleProblem::LeadingBlank;
    }
    const std::string folded = FoldCase(line);
    for (const std::string keyword : kKeywords) {
        // A keyword followed by a blank that still did not classify was written in the wrong case,
        // e.g. "rmf C:\x".
        if (folded.compare(0, keyword.size() + 1, keyword + " ") == 0) {
            return RuleProblem::CommandCase;
        }
        // A bare keyword, or one followed by a tab, lacks the blank that must come before the
        // parameters.
        if (folded == keyword || folded.compare(0, keyword.size() + 1, keyword + "\t") == 0) {
            return RuleProblem::NoBlankAfterCommand;
        }
    }
    return RuleProblem::UnknownCommand;
}

std::size_t CountMarks(const std::string& line) {
    std::size_t count = 0;
    // The search resumes at at + 2, so "%%%%" counts as two marks, not three.
    for (std::size_t at = FindText(line, "%%"); at != std::string::npos; at = FindText(line, "%%", at + 2)) {
        ++count;
    }
    return count;
}

// A variable as the store files it: without leading control characters and
// blanks, letter case ignored.
std::string VariableKey(const std::string& name) {
    std::size_t start = 0;
    // Skips every byte up to and including the space, so " Dir" and "dir" share one key.
    while (start < name.size() && static_cast<unsigned char>(name[start]) <= ' ') {
        ++start;
    }
    return FoldCase(name.substr(start));
}

bool ContainsWildcard(const std::string& path) {
    return FindText(path, "*") != std::string::npos || FindText(path, "?") != std::string::npos;
}

enum class TargetScope { OneFile, FilesIn, Tree };

class ScriptChecker {
  public:
    std::vector<RuleFinding> Check(const std::string& script) {
        // Every line that ScriptLines returns advances the number, so findings refer to lines as
        // the user sees them.
        for (const std::string& line : ScriptLines(script)) {
            ++lineNumber_;
            CheckLine(line);
        }
        return findings_;
    }

  private:
    void CheckLine(const std::string& rawLine) {
        // Marks are counted on the raw text, before expansion removes the pairs.
        const bool oddMarks = CountMarks(rawLine) % 2 == 1;
        if (oddMarks) {
            Add(RuleProblem::OddPercentMarks);
        }
        // Every value read as empty, the user name as a plain name.
        variable_.clear();
        // The user name expands to "USER", so paths built on it stay qualified, while other
        // variables expand to "".
        const std::string line = ExpandVariables(
            rawLine, [] { return std::string("USER"); },
            [this](const std::string& name) {
                variable_ = VariableKey(name);
                return std::string();
            });
        // A line that uses an unstored variable gets UnsetVariable, and CheckTarget then skips it;
        // a stored one makes its targets be judged as possibly empty.
        const bool stored = stored_.count(variable_) > 0;
        if (!variable_.empty() && !stored) {
            Add(RuleProblem::UnsetVariable);
        }
        // With an even count, marks left after expansion mean a second variable that stays
        // unexpanded.
        if (!oddMarks && FindText(line, "%%") != std::string::npos) {
            Add(RuleProblem::SecondVariable);
        }
        valueMayBeEmpty_ = !variable_.empty() && stored;

        switch (ClassifyLine(line)) {
        case LineCommand::Nothing:
        case LineCommand::Echo:
            break;
        case LineCommand::Unrecognised:
            Add(UnrecognisedProblem(line));
            break;
        case LineCommand::RemoveFile:
            // The wildcard check and the target check both run, so one RMF line can give two
            // findings.
            if (ContainsWildcard(PathArgument(line))) {
                Add(RuleProblem::WildcardInFile);
            }
            CheckTarget(PathArgument(line), TargetScope::OneFile);
            break;
        case LineCommand::RemoveTree:
            CheckTarget(TreePath(PathArgument(line)), TargetScope::Tree);
            break;
        case LineCommand::ReadRegistry:
            CheckRegistryLine(line);
            break;
        case LineCommand::RemoveMatching:
            CheckMaskLine(line);
            break;
        }
    }

    void CheckRegistryLine(const std::string& line) {
        const std::optional<LineFields> fields = ReadLineFields(line);
        // Without all fields, nothing else on the line is checked.
        if (!fields) {
            Add(RuleProblem::RegistryFieldsMissing);
            return;
        }
        if (fields->first.empty()) {
            Add(RuleProblem::EmptyVariableName);
        }
        if (!IsHiveName(fields->second)) {
            Add(RuleProblem::UnknownHive);
        } else if (!fields->first.empty()) {
            stored_.insert(VariableKey(fields->first));
        }
        if (fields->ignoredRest) {
            Add(RuleProblem::IgnoredText);
        }
        // "##" is searched for in the whole line, so one in the variable name or hive field is
        // also reported.
        if (FindText(line, "##") != std::string::npos) {
            Add(RuleProblem::HashInRegistryLine);
        }
    }

    void CheckMaskLine(const std::string& line) {
        const std::optional<LineFields> fields = ReadLineFields(line);
        if (!fields) {
            Add(RuleProblem::MaskFieldsMissing);
            return;
        }
        // Only the exact spellings "True" and "False" count; anything else gets RecursionSwitch
        // and is checked as a flat sweep.
        const bool recurse = fields->third == "True";
        if (!recurse && fields->third != "False") {
            Add(RuleProblem::RecursionSwitch);
        }
        // "##" stands for a space in RML fields, so the mask and the directory are converted
        // before they are checked.
        const std::string mask = DoubleHashToSpace(fields->second);
        if (FindText(mask, ".") == std::string::npos) {
            Add(RuleProblem::MaskWithoutDot);
        } else if (!IsFileNameMask(mask)) {
            Add(RuleProblem::MaskWithSeparator);
        }
        if (fields->ignoredRest) {
            Add(RuleProblem::IgnoredText);
        }
        // A flat sweep with a mask that every name matches empties the folder as a recursive one would.
        const bool sweepsFolder = recurse || (IsFileNameMask(mask) && FileMask(mask).MatchesEveryName());
        // For example, "*.*" on "C:\" is checked as a tree and gives VolumeRoot, while "*.log"
        // there is checked as FilesIn and passes.
        CheckTarget(DoubleHashToSpace(fields->first), sweepsFolder ? TargetScope::Tree : TargetScope::FilesIn);
    }

    // What the deletion guard refuses, judged by the spelling alone: with
    // the line's stored variable empty only a warning, since it may be set.
    // A variable never stored is reported as such.
    void CheckTarget(const std::string& path, TargetScope scope) {
        // Only lines with no variable or with a stored variable are checked here.
        if (!variable_.empty() && !valueMayBeEmpty_) {
            return;
        }
        // With a stored variable, "%%dir%%\Temp" arrives as "\Temp" and fails as not fully
        // qualified.
        const WindowsPath target = ReadWindowsPath(path);
        std::optional<RuleProblem> problem;
        if (path.empty()) {
            problem = RuleProblem::EmptyPath;
        } else if (!target.IsFullyQualified()) {
            problem = RuleProblem::NotFullyQualified;
        } else if (scope == TargetScope::Tree && target.IsVolumeRoot()) {
            problem = RuleProblem::VolumeRoot;
        } else if (scope == TargetScope::Tree && target.form == PathForm::Drive &&
                   IsWellKnownProtectedFolder(target.text)) {
            problem = RuleProblem::ProtectedFolder;
        }
        if (problem) {
            // With a stored variable, any refusal becomes the single warning VariableMayEmptyPath
            // instead of the specific error.
            Add(valueMayBeEmpty_ ? RuleProblem::VariableMayEmptyPath : *problem);
        }
    }

    void Add(RuleProblem problem) { findings_.push_back({lineNumber_, problem}); }

    std::vector<RuleFinding> findings_;
    int lineNumber_ = 0;
    // Keys of the variables that GETREG lines store, as far as read.
    std::set<std::string> stored_;
    // The variable the current line looks up, "" for none.
    std::string variable_;
    bool valueMayBeEmpty_ = false;
};

} // namespace

std::vector<RuleFinding> CheckRuleScript(const std::string& script) {
    return ScriptChecker().Check(script);
}

FindingLevel LevelOf(RuleProblem problem) {
    // Relies on the order of the enum: problems declared before OddPercentMarks are errors and the
    // rest are warnings, so a new problem must be placed on the correct side.
    return problem < RuleProblem::OddPercentMarks ? FindingLevel::Error : FindingLevel::Warning;
}

std::string LevelName(FindingLevel level) {
    return level == FindingLevel::Error ? "错误" : "警告";
}

std::string ExplanationOf(RuleProblem problem) {
    for (const ProblemText& text : kProblemTexts) {
        if (text.problem == problem) {
            return text.explanation;
        }
    }
    return {};
}

// Produces "第N行 错误：" or "第N行 警告：" followed by the explanation, with N taken from the checker's
// line count.
std::string FindingText(const RuleFinding& finding) {
    return "第" + std::to_string(finding.line) + "行 " + LevelName(LevelOf(finding.problem)) + "：" +
           ExplanationOf(finding.problem);
}

} // namespace zc
