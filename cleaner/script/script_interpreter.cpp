#include "cleaner/script/script_interpreter.h"

#include "cleaner/engine/deletion_guard.h"
#include "cleaner/engine/rule_error_lines.h"
#include "cleaner/script/pattern_delete.h"
#include "cleaner/script/registry_reference.h"
#include "cleaner/script/script_line.h"
#include "cleaner/script/security_level.h"
#include "cleaner/script/variables.h"
#include "common/gbk_text.h"
#include "common/tree_walk.h"
#include "common/windows_path.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zc {
namespace {

class LineRunner {
  public:
    LineRunner(ScriptHost& host, FileDisposal& disposal, UserInterface& ui, const std::string& ruleName,
               WalkKeep* keep)
        : host_(host), tree_(host.Tree()), disposal_(disposal), ui_(ui), ruleName_(ruleName), keep_(keep),
          kept_([this](const std::string& what) { ReportError(what); }) {}

    void Run(const std::string& rawLine, int lineNumber) {
        lineNumber_ = lineNumber;
        const std::string line = ExpandVariables(host_, rawLine, ruleName_);
        if (!PassesSecurityGate(host_, line)) {
            ReportError("时，安全模块已拦截程序运行，若要执行请在设置中调高安全级别");
            return;
        }
        switch (ClassifyLine(line)) {
        case LineCommand::Nothing:
            break;
        case LineCommand::RemoveFile:
            RemoveFile(PathArgument(line));
            break;
        case LineCommand::RemoveTree:
            RemoveTree(PathArgument(line));
            break;
        case LineCommand::ReadRegistry:
            ReadRegistry(line);
            break;
        case LineCommand::Echo:
            ui_.AppendCleanupLog("[INFO][" + ruleName_ + "]" + line.substr(5) + "\r\n");
            break;
        case LineCommand::RemoveMatching:
            RemoveMatching(line);
            break;
        case LineCommand::Unrecognised:
            ReportUnrecognised();
            break;
        }
    }

  private:
    Walk WalkFor() { return {tree_, disposal_, &host_.ProtectedIdentities(), &kept_, keep_}; }

    void RemoveFile(const std::string& path) {
        const GuardedTarget<std::string> file = Guard().Check(path, DeletionScope::OneFile, false);
        if (file.verdict != GuardVerdict::Go) {
            ReportUnlessNothing(file.verdict, path);
            return;
        }
        // Wildcards name no file: a file error when they match something.
        const std::string& text = file.path->Text();
        const bool failed =
            text.find_first_of("*?") != std::string::npos
                ? AnythingMatches(text)
                : zc::RemoveOneFile(WalkFor(), tree_.FromText(text), text).outcome == WalkOutcome::Failed;
        if (failed) {
            ReportFileError();
        }
    }

    // Whether the last part of the path, as a mask, matches an entry of its directory.
    bool AnythingMatches(const std::string& pattern) {
        const std::string last = LastPathPart(pattern);
        const std::optional<FileTree::Opened> directory =
            tree_.Open(tree_.FromText(pattern.substr(0, pattern.size() - last.size())), true);
        if (!directory) {
            return false;
        }
        std::vector<TreeEntry> entries;
        tree_.List(directory->handle, entries);
        tree_.Close(directory->handle);
        const FileMask mask(tree_.FromText(last));
        return std::any_of(entries.begin(), entries.end(),
                           [&](const TreeEntry& entry) { return mask.Matches(entry.name); });
    }

    void RemoveTree(const std::string& path) {
        const GuardedTarget<std::string> tree = Guard().Check(TreePath(path), DeletionScope::Tree, false);
        if (tree.verdict != GuardVerdict::Go) {
            ReportUnlessNothing(tree.verdict, path);
            return;
        }
        const std::string& text = tree.path->Text();
        const WalkOutcome outcome = zc::RemoveTree(WalkFor(), tree_.FromText(text), text, true).outcome;
        if (outcome == WalkOutcome::Refused) {
            ReportRefusal(path);
        } else if (outcome == WalkOutcome::Failed && !disposal_.Stopped()) {
            ReportFileError();
        }
    }

    // GETREG variable hive path
    void ReadRegistry(const std::string& line) {
        const std::optional<LineFields> fields = ReadLineFields(line);
        if (!fields) {
            ReportUnrecognised();
            return;
        }
        std::string text;
        if (ReadRegistryReference(host_, fields->second, fields->third, text)) {
            host_.StoreVariable(ruleName_, fields->first, text);
        }
    }

    // RML directory mask True|False
    void RemoveMatching(const std::string& line) {
        const std::optional<LineFields> fields = ReadLineFields(line);
        if (!fields) {
            ReportUnrecognised();
            return;
        }
        if (fields->third != "True" && fields->third != "False") {
            return;
        }
        const std::string mask = DoubleHashToSpace(fields->second);
        if (!IsFileNameMask(mask)) {
            ui_.ShowTimedMessage(kWrongMaskMessage, "友情提醒");
            return;
        }
        const bool recurse = fields->third == "True";
        const std::string path = DoubleHashToSpace(fields->first);
        const GuardedTarget<std::string> directory =
            Guard().Check(path, recurse ? DeletionScope::FilesInTree : DeletionScope::FilesIn,
                          FileMask(mask).MatchesEveryName());
        if (directory.verdict != GuardVerdict::Go) {
            ReportUnlessNothing(directory.verdict, path);
        } else if (DeleteMatchingFiles(WalkFor(), *directory.path, mask, recurse).outcome ==
                   WalkOutcome::Refused) {
            ReportRefusal(path);
        }
    }

    TargetGuard Guard() { return TargetGuard(tree_, &host_.ProtectedIdentities()); }

    void ReportUnlessNothing(GuardVerdict verdict, const std::string& path) {
        if (verdict == GuardVerdict::Refused) {
            ReportRefusal(path);
        }
    }

    void ReportRefusal(const std::string& path) { ReportError(RefusalText(path)); }
    void ReportFileError() { ReportError("时，针对文件的处理发生了异常回调"); }
    void ReportUnrecognised() { ReportError("时，有无法识别的脚本命令，请升级软件版本或询问作者"); }
    void ReportError(const std::string& what) {
        ui_.AppendCleanupLog(RuleErrorLine(ruleName_, what, "脚本行：" + std::to_string(lineNumber_)));
    }

    ScriptHost& host_;
    FileTree& tree_;
    FileDisposal& disposal_;
    UserInterface& ui_;
    const std::string& ruleName_;
    WalkKeep* keep_;
    int lineNumber_ = 0;
    KeptThingsReport kept_;
};

} // namespace

void RunRuleScript(ScriptHost& host, FileDisposal& disposal, UserInterface& ui, const std::string& ruleName,
                   const std::string& script, WalkKeep* keep) {
    LineRunner runner(host, disposal, ui, ruleName, keep);
    int lineNumber = 0;
    for (const std::string& line : ScriptLines(script)) {
        if (disposal.Stopped()) {
            return;
        }
        runner.Run(line, ++lineNumber);
    }
}

void RunRuleScript(ScriptHost& host, UserInterface& ui, const std::string& ruleName,
                   const std::string& script) {
    PlainDeletion deletion;
    RunRuleScript(host, deletion, ui, ruleName, script);
}

} // namespace zc
