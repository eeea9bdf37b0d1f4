/*
 * Runs a rule script line by line. RunRuleScript builds one LineRunner for the whole script,
 * numbers the lines and checks the disposal before each one, so a stop takes effect between lines.
 * Each line is expanded, passed through the security gate, classified and dispatched. Every
 * deletion goes through one RuleDeletions object built from the host's tree, protected identities
 * and personal folders, the disposal and the keep filter.
 */
#include "cleaner/script/script_interpreter.h"

#include "cleaner/engine/rule_deletions.h"
#include "cleaner/script/pattern_delete.h"
#include "cleaner/script/registry_reference.h"
#include "cleaner/script/script_line.h"
#include "cleaner/script/security_level.h"
#include "cleaner/script/variables.h"
#include "common/gbk_text.h"

#include <optional>

namespace zc {
namespace {

class LineRunner {
  public:
    LineRunner(ScriptHost& host, FileDisposal& disposal, UserInterface& ui, const std::string& ruleName,
               WalkKeep* keep)
        : host_(host), ui_(ui), ruleName_(ruleName),
          deletions_(
              {host.Tree(), disposal, &host.ProtectedIdentities(), nullptr, keep, host.PersonalFolders()}, ui,
              ruleName) {}

    void Run(const std::string& rawLine, int lineNumber) {
        // Set first so that every error this line reports, the gate's included, names its line.
        where_ = "脚本行：" + std::to_string(lineNumber);
        // Expansion comes before the gate, so the gate judges the line with its variables filled
        // in.
        const std::string line = ExpandVariables(host_, rawLine, ruleName_);
        if (!PassesSecurityGate(host_, line)) {
            ReportError("时，安全模块已拦截程序运行，若要执行请在设置中调高安全级别");
            return;
        }
        switch (ClassifyLine(line)) {
        case LineCommand::Nothing:
            break;
        case LineCommand::RemoveFile:
            // RMF keeps any blanks after the keyword's own blank in its path; only RMR trims them.
            deletions_.Run(RequestFor(DeletionScope::OneFile, PathArgument(line), PathArgument(line)));
            break;
        case LineCommand::RemoveTree:
            RemoveTree(PathArgument(line));
            break;
        case LineCommand::ReadRegistry:
            ReadRegistry(line);
            break;
        case LineCommand::Echo:
            // substr(5) drops the keyword "ECHO" and its blank.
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
    // Dot-named entries stay in a tree a script removes.
    void RemoveTree(const std::string& path) {
        // The trimmed path is what gets removed, while the untrimmed one is what messages show.
        FileRequest request = RequestFor(DeletionScope::Tree, TreePath(path), path);
        request.dotNamesStay = true;
        deletions_.Run(request);
    }

    // GETREG variable hive path
    void ReadRegistry(const std::string& line) {
        const std::optional<LineFields> fields = ReadLineFields(line);
        if (!fields) {
            ReportUnrecognised();
            return;
        }
        std::string text;
        // Only a successful read stores the variable; on failure the variable keeps whatever value
        // it held before. These fields get no "##" conversion.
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
        // Any other spelling of the switch, such as "true", makes the line do nothing and report
        // nothing.
        if (fields->third != "True" && fields->third != "False") {
            return;
        }
        const std::string mask = DoubleHashToSpace(fields->second);
        if (!IsFileNameMask(mask)) {
            ui_.ShowTimedMessage(kWrongMaskMessage, "友情提醒");
            return;
        }
        const std::string path = DoubleHashToSpace(fields->first);
        FileRequest request = RequestFor(
            fields->third == "True" ? DeletionScope::FilesInTree : DeletionScope::FilesIn, path, path);
        request.masks.emplace_back(host_.Tree().FromText(mask));
        deletions_.Run(request);
    }

    FileRequest RequestFor(DeletionScope scope, const std::string& path, const std::string& shown) const {
        FileRequest request;
        request.scope = scope;
        request.path = path;
        request.shown = shown;
        request.where = where_;
        return request;
    }

    void ReportUnrecognised() { ReportError("时，有无法识别的脚本命令，请升级软件版本或询问作者"); }
    void ReportError(const std::string& what) { deletions_.ReportError(what, where_); }

    ScriptHost& host_;
    UserInterface& ui_;
    // Held by reference, so the runner must not outlive the caller's rule name; here it lives only
    // inside RunRuleScript.
    const std::string& ruleName_;
    std::string where_;
    RuleDeletions deletions_;
};

} // namespace

void RunRuleScript(ScriptHost& host, FileDisposal& disposal, UserInterface& ui, const std::string& ruleName,
                   const std::string& script, WalkKeep* keep) {
    LineRunner runner(host, disposal, ui, ruleName, keep);
    int lineNumber = 0;
    // Lines count from 1 with blank and comment lines included, so the numbers match the script as
    // written.
    for (const std::string& line : ScriptLines(script)) {
        if (disposal.Stopped()) {
            return;
        }
        runner.Run(line, ++lineNumber);
    }
}

void RunRuleScript(ScriptHost& host, UserInterface& ui, const std::string& ruleName,
                   const std::string& script) {
    // No keep filter is passed, so nothing is held back from deletion.
    PlainDeletion deletion;
    RunRuleScript(host, deletion, ui, ruleName, script);
}

} // namespace zc
