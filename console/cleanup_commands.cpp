// analyze and run: the analysis and the cleanup run of the page "清理",
// with the pane lines on standard output or one JSON document.
#include "cleaner/engine/size_text.h"
#include "cleaner/engine/unremoved_lines.h"
#include "cleaner/run/cleanup_run.h"
#include "cleaner/run/running_programs.h"
#include "cleaner/store/config_values.h"
#include "console/command_handlers.h"
#include "console/console_interface.h"
#include "console/json_text.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

namespace zc {
namespace {

// Runs the analysis or cleanup of the named rules through RunCleanup and reports the result as
// pane lines, as tab-separated detail lines or as one JSON document. RunCleanupCommand checks
// options and rule names first, and on a cleanup without --force it skips rules whose programs are
// running. For the duration of the run it installs a console control handler, so that Ctrl+C sets
// this shared stop flag, which the run is given. PaneOutput sits between the run and the console:
// it keeps the whole pane text and counts error lines for the JSON document and the exit code.
std::atomic<bool> stopRequested{false};

// Ctrl+C and Ctrl+Break end the run at its next file or line, as "停止" does.
BOOL WINAPI StopOnBreak(DWORD event) {
    // Returning TRUE marks the event as handled, so the default handler does not end the process.
    // Any other event returns FALSE and passes on to the next handler.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        stopRequested = true;
        return TRUE;
    }
    return FALSE;
}

// The pane: written out as it comes unless the output is one JSON document;
// kept whole for that document, with its error lines counted.
class PaneOutput : public ConsoleInterface {
  public:
    // quiet is true for JSON output, when nothing of the pane may reach standard output before the
    // single document.
    PaneOutput(ConsoleOutput& out, bool quiet) : ConsoleInterface(out), quiet_(quiet) {}

    // A timed message counts as an error even when quiet hides it, so the JSON "errors" field and
    // the exit code still see it.
    void ShowTimedMessage(const std::string& text, const std::string& caption) override {
        if (!quiet_) {
            ConsoleInterface::ShowTimedMessage(text, caption);
        }
        ++errors;
    }
    void AppendCleanupLog(const std::string& text) override {
        text_ += text;
        // rfind at position 0 tests only for a "[ERROR]" prefix: a chunk that starts with it adds
        // one error, and a chunk that contains it further on adds none. The text is kept whether
        // or not it is shown.
        errors += text.rfind("[ERROR]", 0) == 0 ? 1 : 0;
        if (!quiet_) {
            ConsoleInterface::AppendCleanupLog(text);
        }
    }

    const std::string& Text() const { return text_; }
    int errors = 0;

  private:
    bool quiet_;
    std::string text_;
};

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

// Only NeedsAdmin and InUse have their own names; every other failure maps to "other", which
// matches the otherFailures count.
const char* FailureName(RemovalFailure failure) {
    switch (failure) {
    case RemovalFailure::NeedsAdmin:
        return "needsAdmin";
    case RemovalFailure::InUse:
        return "inUse";
    default:
        return "other";
    }
}

// How many of the list's files or folders are the rule's, for the reason or for any.
std::uint64_t CountOfRule(const std::vector<UnremovedFile>& list, std::size_t rule,
                          std::optional<RemovalFailure> failure = std::nullopt) {
    // With no failure given, every entry of the rule counts, which is how unreadFolders is
    // tallied; with one, only entries whose problem has that failure count.
    return static_cast<std::uint64_t>(std::count_if(list.begin(), list.end(), [&](const UnremovedFile& file) {
        return file.rule == rule && (!failure || file.problem.failure == *failure);
    }));
}

std::string UnremovedJson(const CleanupReport& report, const std::vector<UnremovedFile>& unremoved) {
    std::vector<std::string> files;
    for (const UnremovedFile& file : unremoved) {
        files.push_back(JsonObject({{"rule", JsonString(report.rules[file.rule].name)},
                                    {"path", JsonString(file.path)},
                                    {"bytes", Number(file.size)},
                                    {"reason", JsonString(FailureName(file.problem.failure))},
                                    {"text", JsonString(RemovalReasonText(file.problem))}}));
    }
    return JsonArray(files);
}

std::string ReportJson(const CleanupReport& report, const PaneOutput& pane, bool withFiles) {
    std::vector<std::string> rules;
    for (std::size_t index = 0; index < report.rules.size(); ++index) {
        const RuleTally& rule = report.rules[index];
        // Each failure count scans the whole unremoved list, so building the rules grows with the
        // number of rules times the number of unremoved files.
        rules.push_back(JsonObject(
            {{"name", JsonString(rule.name)},
             {"files", Number(rule.files)},
             {"bytes", Number(rule.bytes)},
             {"registryItems", Number(rule.registryItems)},
             {"keptByList", Number(rule.keptByList)},
             {"keptPersonal", Number(rule.keptPersonal)},
             {"needsAdmin", Number(CountOfRule(report.unremoved, index, RemovalFailure::NeedsAdmin))},
             {"inUse", Number(CountOfRule(report.unremoved, index, RemovalFailure::InUse))},
             {"otherFailures", Number(CountOfRule(report.unremoved, index, RemovalFailure::Other))},
             {"unreadFolders", Number(CountOfRule(report.unreadFolders, index))},
             {"cookies", JsonObject({{"databases", Number(rule.cookieDatabases)},
                                     {"sitesDeleted", Number(rule.cookieSitesDeleted)},
                                     {"rowsDeleted", Number(rule.cookieRowsDeleted)},
                                     {"sitesKept", Number(rule.cookieSitesKept)}})},
             {"history", JsonObject({{"databases", Number(rule.historyDatabases)},
                                     {"visitsDeleted", Number(rule.visitsDeleted)},
                                     {"bookmarksKept", Number(rule.bookmarksKept)}})}}));
    }
    // Three decimals are kept, so 1.23456 seconds gives "1.235", and the text goes in as a bare
    // JSON number, not as a string.
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.3f", report.seconds);
    std::vector<std::pair<std::string, std::string>> members = {
        {"rules", JsonArray(rules)},
        {"files", Number(report.TotalFiles())},
        {"bytes", Number(report.TotalBytes())},
        {"unremoved", Number(report.unremoved.size())},
        {"errors", Number(static_cast<std::uint64_t>(pane.errors))},
        {"stopped", JsonBool(report.stopped)},
        {"seconds", seconds},
        {"pane", JsonString(pane.Text())},
    };
    // The per-file lists are added only on request; RunCleanupCommand always requests them for a
    // cleanup run.
    if (withFiles) {
        const auto filesJson = [&report](const std::vector<RemovedFile>& list) {
            std::vector<std::string> files;
            for (const RemovedFile& file : list) {
                files.push_back(JsonObject({{"rule", JsonString(report.rules[file.rule].name)},
                                            {"path", JsonString(file.path)},
                                            {"bytes", Number(file.size)}}));
            }
            return JsonArray(files);
        };
        members.push_back({"details", filesJson(report.files)});
        members.push_back({"keptPersonal", filesJson(report.keptPersonal)});
        members.push_back({"unremovedFiles", UnremovedJson(report, report.unremoved)});
        members.push_back({"unreadFolders", UnremovedJson(report, report.unreadFolders)});
        std::vector<std::string> registry;
        for (const RemovedRegistryItem& item : report.registry) {
            registry.push_back(JsonObject(
                {{"rule", JsonString(report.rules[item.rule].name)}, {"item", JsonString(item.text)}}));
        }
        members.push_back({"registry", JsonArray(registry)});
    }
    return JsonDocument(members);
}

// Names that no registered rule or Winapp2 entry has are reported, and then
// nothing runs.
bool AllNamesKnown(const CommandContext& context) {
    const RuleLibrary library = ReadRuleLibrary(context.core, LoadWinapp2Catalog(context.core, false));
    bool known = true;
    for (const std::string& name : context.line.operands) {
        // A name is known if a package rule, a built-in rule or, after conversion to UTF-16, a
        // Winapp2 entry has it. Every unknown name is reported before the command is refused, not
        // just the first.
        if (library.Find(RuleSource::Package, name) == nullptr &&
            library.Find(RuleSource::Builtin, name) == nullptr && library.winapp2->Find(ToUtf16(name)) < 0) {
            context.out.ErrorLine("没有名为“" + name + "”的规则。");
            known = false;
        }
    }
    if (!known) {
        context.out.ErrorLine("未执行任何规则。规则名称须与 zc list 所列的完全相同（区分大小写）。");
    }
    return known;
}

ExitCode RunCleanupCommand(const CommandContext& context, CleanupMode mode) {
    const bool json = context.HasOption("--json");
    const bool details = context.HasOption("--details");
    std::optional<int> olderThanDays;
    if (const std::optional<std::string> text = context.Option("--older-than")) {
        int days = 0;
        if (!ReadAgeLimitText(*text, days)) {
            context.out.ErrorLine("--older-than 须为天数（0-" + std::to_string(kAgeLimitDaysMost) + "）：" +
                                  *text);
            return ExitCode::kRefused;
        }
        olderThanDays = days;
    }
    if (!AllNamesKnown(context)) {
        return ExitCode::kRefused;
    }
    const bool machineWide = context.HasOption("--machine-wide");
    const std::optional<std::string> requestFile = context.Option("--request");
    std::optional<MachineWideRequest> targets;
    if (requestFile) {
        // The request file is read only together with --machine-wide. Without that option targets
        // stays empty, and the branch below reports that --request needs it; with it, an
        // unreadable request is reported.
        targets = machineWide ? ReadMachineWideRequest(ReadFileBytes(*requestFile)) : std::nullopt;
        if (!targets) {
            context.out.ErrorLine(machineWide ? "无法读取清理请求文件：" + *requestFile
                                              : "--request 只能与 --machine-wide 一起使用。");
            return ExitCode::kRefused;
        }
    }
    std::vector<std::string> skip;
    std::shared_ptr<const Winapp2Catalog> detected;
    // Analysis never skips rules, and a cleanup skips none when --force is given.
    if (mode == CleanupMode::Clean && !context.HasOption("--force")) {
        // Which library entries apply decides which of them run: the run reuses this detection.
        detected = LoadWinapp2Catalog(context.core, true);
        for (const RunningProgram& program : RunningProgramsOf(ReadRuleLibrary(context.core, detected),
                                                               context.line.operands, RunningImageNames())) {
            skip.push_back(program.rule);
        }
    }
    PaneOutput pane(context.out, json);
    // The flag is reset before the handler goes in, so a stop left over from an earlier run in
    // this process cannot end this one at once.
    stopRequested = false;
    SetConsoleCtrlHandler(StopOnBreak, TRUE);
    // targets is passed by address only while it holds a request; the address stays valid because
    // targets outlives the call.
    const CleanupReport report = RunCleanup(context.core, pane,
                                            {mode, &stopRequested, context.line.operands, skip, detected,
                                             olderThanDays, machineWide, targets ? &*targets : nullptr});
    // The pane text is written beside the request file as "<request>.pane"; a failed write counts
    // as one more pane error.
    if (requestFile && !WriteFileBytes(*requestFile + ".pane", pane.Text())) {
        context.out.ErrorLine("无法写入清理通知：" + *requestFile + ".pane");
        ++pane.errors;
    }
    SetConsoleCtrlHandler(StopOnBreak, FALSE);
    if (!skip.empty()) {
        context.out.ErrorLine("有规则因其程序正在运行而被跳过；要仍然清理它们，请加 --force。");
    }

    if (json) {
        context.out.Line(ReportJson(report, pane, details || mode == CleanupMode::Clean));
    } else if (details) {
        for (const RemovedFile& file : report.files) {
            context.out.Line(report.rules[file.rule].name + "\t" + file.path + "\t" +
                             FormatByteSize(file.size));
        }
        for (const RemovedRegistryItem& item : report.registry) {
            context.out.Line(report.rules[item.rule].name + "\t" + item.text + "\t注册表");
        }
        for (const UnremovedFile& file : report.unremoved) {
            context.out.Line(report.rules[file.rule].name + "\t" + file.path + "\t" +
                             FormatByteSize(file.size) + "\t" + RemovalReasonText(file.problem));
        }
        for (const UnremovedFile& folder : report.unreadFolders) {
            context.out.Line(report.rules[folder.rule].name + "\t" + folder.path + "\t文件夹\t" +
                             RemovalReasonText(folder.problem));
        }
    }
    // Only a cleanup treats leftover files or unread folders as a failure. An analysis ends with
    // kDone unless there are pane errors, a stop, a failed record or skipped rules.
    const bool failed =
        mode == CleanupMode::Clean && !(report.unremoved.empty() && report.unreadFolders.empty());
    return failed || pane.errors > 0 || report.stopped || report.recordFailed || !skip.empty()
               ? ExitCode::kDoneWithProblems
               : ExitCode::kDone;
}

} // namespace

ExitCode AnalyseRules(const CommandContext& context) {
    return RunCleanupCommand(context, CleanupMode::Analyse);
}

ExitCode RunRules(const CommandContext& context) {
    return RunCleanupCommand(context, CleanupMode::Clean);
}

} // namespace zc
