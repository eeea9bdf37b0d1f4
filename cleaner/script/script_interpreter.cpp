#include "cleaner/script/script_interpreter.h"

#include "cleaner/script/deletion_guard.h"
#include "cleaner/script/pattern_delete.h"
#include "cleaner/script/registry_reference.h"
#include "cleaner/script/script_line.h"
#include "cleaner/script/security_level.h"
#include "cleaner/script/variables.h"
#include "common/directory_tree_delete.h"

#include <optional>
#include <vector>

namespace zc {
namespace {

class LineRunner {
  public:
    LineRunner(ScriptHost& host, FileDisposal& disposal, UserInterface& ui, const std::string& ruleName)
        : host_(host), files_(host.Files()), disposal_(disposal), ui_(ui), ruleName_(ruleName), guard_(host) {}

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
    void RemoveFile(const std::string& path) {
        const std::optional<AdmittedPath> file = guard_.Admit(path, DeletionScope::OneFile);
        if (!file) {
            ReportRefusal(path);
            return;
        }
        // The listing gives the size for the record and tells a missing file
        // (nothing to report) from one that cannot go: a directory, or a
        // name with wildcards, which no file can have.
        const std::vector<DirectoryEntry> found = files_.ListMatches(file->Text());
        if (found.empty()) {
            return;
        }
        const bool isOneFile = found.size() == 1 && !found.front().isDirectory &&
                               file->Text().find_first_of("*?") == std::string::npos;
        if (!(isOneFile && disposal_.RemoveFile(file->Text(), found.front().size)) &&
            files_.AnythingMatches(file->Text())) {
            ReportFileError();
        }
    }

    void RemoveTree(const std::string& path) {
        const std::optional<AdmittedPath> tree = guard_.Admit(TreePath(path), DeletionScope::Tree);
        if (!tree) {
            ReportRefusal(path);
        } else if (!DeleteDirectoryTree(files_, disposal_, tree->Text()) && !disposal_.Stopped() &&
                   files_.AnythingMatches(tree->Text())) {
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
        const std::optional<AdmittedPath> directory =
            guard_.Admit(path, recurse ? DeletionScope::FilesInTree : DeletionScope::FilesIn);
        if (!directory) {
            ReportRefusal(path);
            return;
        }
        DeleteMatchingFiles(files_, disposal_, *directory, mask, recurse);
    }

    void ReportRefusal(const std::string& path) {
        ReportError("时，路径不完整或受保护，已拒绝删除：" + path);
    }
    void ReportFileError() { ReportError("时，针对文件的处理发生了异常回调"); }
    void ReportUnrecognised() { ReportError("时，有无法识别的脚本命令，请升级软件版本或询问作者"); }
    void ReportError(const std::string& what) {
        ui_.AppendCleanupLog("[ERROR]执行规则  " + ruleName_ + what + "，此位于脚本行：" +
                             std::to_string(lineNumber_) + "\r\n");
    }

    ScriptHost& host_;
    FileOperations& files_;
    FileDisposal& disposal_;
    UserInterface& ui_;
    const std::string& ruleName_;
    DeletionGuard guard_;
    int lineNumber_ = 0;
};

} // namespace

void RunRuleScript(ScriptHost& host, FileDisposal& disposal, UserInterface& ui, const std::string& ruleName,
                   const std::string& script) {
    LineRunner runner(host, disposal, ui, ruleName);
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
    PlainDeletion deletion(host.Files());
    RunRuleScript(host, deletion, ui, ruleName, script);
}

} // namespace zc
