#include "cleaner/run/cleanup_run.h"

#include "cleaner/engine/recoverable_cleaning.h"
#include "cleaner/engine/run_record.h"
#include "cleaner/engine/size_text.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/library/winapp2_files.h"
#include "cleaner/run/running_programs.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/keep_list_file.h"
#include "cleaner/store/registration_list.h"
#include "cleaner/store/store_paths.h"
#include "cleaner/winapp2/entry_run.h"
#include "common/user_keep.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/winapp2_machine.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <vector>

namespace zc {
namespace {

// Passes everything on and writes the pane text of a run to its record.
class PaneTranscript : public UserInterface {
  public:
    // record: nullptr when nothing is recorded (an analysis).
    PaneTranscript(UserInterface& ui, RunRecord* record) : ui_(ui), record_(record) {}

    void ShowMessage(const std::string& text, const std::string& caption) override {
        ui_.ShowMessage(text, caption);
    }
    void ShowTimedMessage(const std::string& text, const std::string& caption) override {
        ui_.ShowTimedMessage(text, caption);
    }
    void SetStatus(const std::string& text) override { ui_.SetStatus(text); }
    void AppendCleanupLog(const std::string& text) override {
        if (record_ != nullptr) {
            record_->AddPaneText(text);
        }
        ui_.AppendCleanupLog(text);
    }
    void CopyToClipboard(const std::string& text) override { ui_.CopyToClipboard(text); }
    std::string ChooseOpenFile() override { return ui_.ChooseOpenFile(); }
    void ShowLoadPasswordWindow() override { ui_.ShowLoadPasswordWindow(); }

  private:
    UserInterface& ui_;
    RunRecord* record_;
};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A listed rule and, when it does not run, the pane line that says why.
struct ListedRule {
    std::string name;
    std::string skipLine;
};

std::vector<ListedRule> ListRules(const CleanerCore& core, const std::vector<std::string>& only) {
    std::vector<ListedRule> rules;
    for (const std::string& name : ListedRuleNames(core.ReadSealedText(core.PathOf(paths::kConfigList)))) {
        const bool named = Contains(only, name);
        if (!only.empty() && !named) {
            continue;
        }
        if (core.RuleType(name) != "Program") {
            rules.push_back({name, "[系统状态]执行应用程序清理，已自动忽略规则  " + name + "!\r\n"});
        } else if (!named && !core.IsRuleEnabled("Program", name)) {
            rules.push_back({name, "[系统状态]已自动忽略关闭的规则  " + name + "!\r\n"});
        } else {
            rules.push_back({name, ""});
        }
    }
    return rules;
}

// The Winapp2 entries a run goes through, by their index in the catalog:
// the switched-on ones, or those named in only. A chosen entry that does not
// apply here is passed over with the line that says so.
std::vector<std::size_t> Winapp2EntriesToRun(const CleanerCore& core, const Winapp2Catalog& catalog,
                                             const std::vector<std::string>& only,
                                             std::vector<std::string>& skipLines) {
    const std::set<std::u16string> switchedOn = ReadWinapp2Switches(core);
    std::set<std::u16string> named;
    for (const std::string& name : only) {
        named.insert(ToUtf16(name));
    }
    std::vector<std::size_t> entries;
    for (std::size_t i = 0; i < catalog.library.entries.size(); ++i) {
        const std::u16string& name = catalog.library.entries[i].name;
        if (!(only.empty() ? switchedOn.count(name) != 0 : named.count(name) != 0)) {
            continue;
        }
        if (catalog.detected[i]) {
            entries.push_back(i);
        } else {
            skipLines.push_back("[系统状态]规则  " + ToGbk(name) + " 不适用于本机，已自动忽略!\r\n");
        }
    }
    return entries;
}

std::string FilesAndSpace(std::uint64_t files, std::uint64_t bytes) {
    return FormatCount(files) + " 个文件，" + FormatByteSize(bytes);
}

// ", and N registry keys and values" for the rules that deleted any.
std::string RegistryPart(CleanupMode mode, const RuleTally& rule) {
    if (rule.registryItems == 0) {
        return "";
    }
    return (mode == CleanupMode::Analyse ? "，" : "，删除 ") + FormatCount(rule.registryItems) +
           " 个注册表项";
}

// ", and the keep list kept N" for the rules it kept anything from.
std::string KeptPart(const RuleTally& rule) {
    return rule.keptByList == 0 ? "" : "，保留列表保留 " + FormatCount(rule.keptByList) + " 项";
}

// runningProgram: the rule's program when it is running, else "".
std::string RuleLine(CleanupMode mode, const RuleTally& rule, const std::string& runningProgram) {
    if (mode == CleanupMode::Analyse) {
        return "[分析]规则  " + rule.name + "：" + FilesAndSpace(rule.files, rule.bytes) +
               RegistryPart(mode, rule) + KeptPart(rule) +
               (runningProgram.empty() ? "" : "（程序  " + runningProgram + " 正在运行，数字可能不完整）") +
               "\r\n";
    }
    return "[系统状态]规则  " + rule.name + " 已删除 " + FormatCount(rule.files) + " 个文件，释放 " +
           FormatByteSize(rule.bytes) + RegistryPart(mode, rule) + "\r\n";
}

std::string TotalLine(CleanupMode mode, const CleanupReport& report) {
    if (mode == CleanupMode::Analyse) {
        return "[分析]合计：" + FormatCount(report.TotalFiles()) + " 个文件，可释放 " +
               FormatByteSize(report.TotalBytes()) + "\r\n";
    }
    return "[系统状态]本次清理共删除 " + FormatCount(report.TotalFiles()) + " 个文件，释放 " +
           FormatByteSize(report.TotalBytes()) + "，用时 " + FormatSeconds(report.seconds) + " 秒\r\n";
}

// The lines that say why a keep list stops the run; none when it can be used.
std::vector<std::string> KeepListStopLines(const RunKeepList& keep) {
    std::vector<std::string> lines;
    if (keep.readFailed) {
        lines.push_back("[系统状态]保留列表无法读取，为免误删本次未执行清理!\r\n");
    }
    for (const std::u16string& entry : keep.unusable) {
        lines.push_back("[系统状态]保留列表的条目  " + ToGbk(entry) + " 无法在本机使用（" +
                        KeepProblemText(ReadUserKeepEntry(entry).problem) +
                        "），为免误删本次未执行清理!\r\n");
    }
    return lines;
}

std::uint64_t FileTimeNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

} // namespace

std::vector<std::string> RulesThatRun(const CleanerCore& core, const std::vector<std::string>& only) {
    std::vector<std::string> names;
    for (const ListedRule& rule : ListRules(core, only)) {
        if (rule.skipLine.empty()) {
            names.push_back(rule.name);
        }
    }
    return names;
}

CleanupReport RunCleanup(const CleanerCore& core, UserInterface& ui, const CleanupRequest& request) {
    const auto start = std::chrono::steady_clock::now();
    const bool analysing = request.mode == CleanupMode::Analyse;
    const RunKeepList keepList = LoadKeepList(core);
    const std::vector<std::string> keepStopLines = KeepListStopLines(keepList);
    if (!keepStopLines.empty()) {
        for (const std::string& line : keepStopLines) {
            ui.AppendCleanupLog(line);
        }
        return {};
    }
    const int olderThanDays = request.olderThanDays.value_or(ReadAgeLimitDays(core));
    const std::optional<AgeLimit> age =
        olderThanDays > 0 ? std::optional<AgeLimit>(AgeLimit(FileTimeNow(), olderThanDays)) : std::nullopt;
    UserKeep keep(keepList.list.Empty() ? nullptr : &keepList.list, age ? &*age : nullptr);
    std::optional<RunRecord> record;
    if (!analysing) {
        record.emplace(core);
    }
    PaneTranscript pane(ui, record ? &*record : nullptr);
    pane.SetStatus("[系统状态]正在判断规则...");
    const bool recordMissing = record && record->Failed();
    if (recordMissing) {
        pane.AppendCleanupLog(record->ErrorLine());
    }
    CleanerScriptHost host(core);
    CleanupReport report;
    TallyingDisposal disposal(request.mode, report, request.stop);
    if (record) {
        disposal.RecordTo(*record);
    }
    const CleaningMethod method = ReadCleaningMethod(core);
    std::optional<RecoverableCleaning> recoverable;
    if (!analysing && method.recoverable) {
        recoverable.emplace(record->Name(), method.days);
        disposal.MoveTo(recoverable->Mover());
    }

    std::vector<ListedRule> rules = ListRules(core, request.only);
    for (ListedRule& rule : rules) {
        if (rule.skipLine.empty() && Contains(request.skip, rule.name)) {
            rule.skipLine = "[系统状态]程序  " + core.RuleProgramName("Program", rule.name) +
                            " 正在运行，已跳过规则  " + rule.name + "!\r\n";
        }
    }
    std::shared_ptr<const Winapp2Catalog> winapp2 = request.winapp2;
    if (winapp2 == nullptr || !winapp2->detectionDone) {
        winapp2 = LoadWinapp2Catalog(core, true);
    }
    std::vector<std::string> winapp2SkipLines;
    const std::vector<std::size_t> entries =
        Winapp2EntriesToRun(core, *winapp2, request.only, winapp2SkipLines);
    const int toRun =
        static_cast<int>(std::count_if(rules.begin(), rules.end(),
                                       [](const ListedRule& rule) { return rule.skipLine.empty(); }) +
                         entries.size());
    std::vector<RunningProgram> running;
    if (analysing) {
        running = RunningProgramsOf(core, RulesThatRun(core, request.only), RunningImageNames());
    }
    const auto runningProgramOf = [&running](const std::string& rule) {
        const auto found =
            std::find_if(running.begin(), running.end(),
                         [&rule](const RunningProgram& program) { return program.rule == rule; });
        return found == running.end() ? std::string() : found->programName;
    };
    // runningProgram: the rule's program when it is running, else "".
    const auto ruleLine = [&](const std::string& runningProgram) {
        return recoverable ? recoverable->RuleLine(report.rules.back())
                           : RuleLine(request.mode, report.rules.back(), runningProgram);
    };
    int ran = 0;
    for (const ListedRule& rule : rules) {
        if (disposal.Stopped()) {
            break;
        }
        if (!rule.skipLine.empty()) {
            if (!analysing) {
                pane.AppendCleanupLog(rule.skipLine);
            }
            continue;
        }
        pane.SetStatus(std::string(analysing ? "[系统状态]正在分析规则  " : "[系统状态]正在执行规则  ") +
                       rule.name + "（" + std::to_string(++ran) + "/" + std::to_string(toRun) + "）...");
        const std::string script = core.ReadRuleScript(rule.name);
        if (!analysing) {
            pane.CopyToClipboard(script);
            pane.AppendCleanupLog("[系统状态]执行规则  " + rule.name + "...\r\n");
        }
        disposal.BeginRule(rule.name);
        RunRuleScript(host, disposal, pane, rule.name, script, &keep);
        report.rules.back().keptByList += keep.TakeKeptByList();
        pane.AppendCleanupLog(ruleLine(runningProgramOf(rule.name)));
    }
    if (!analysing) {
        for (const std::string& line : winapp2SkipLines) {
            pane.AppendCleanupLog(line);
        }
    }
    Winapp2Machine machine;
    const Winapp2RunContext context{
        request.mode, host.Tree(), host.ProtectedIdentities(),  disposal, machine,
        pane,         report,      record ? &*record : nullptr, &keep,    keepList.list.Keys()};
    for (const std::size_t index : entries) {
        if (disposal.Stopped()) {
            break;
        }
        const winapp2::Entry& entry = winapp2->library.entries[index];
        const std::string name = ToGbk(entry.name);
        pane.SetStatus(std::string(analysing ? "[系统状态]正在分析规则  " : "[系统状态]正在执行规则  ") +
                       name + "（" + std::to_string(++ran) + "/" + std::to_string(toRun) + "）...");
        if (!analysing) {
            pane.AppendCleanupLog("[系统状态]执行规则  " + name + "...\r\n");
        }
        disposal.BeginRule(name);
        RunWinapp2Entry(entry, context);
        report.rules.back().keptByList += keep.TakeKeptByList();
        pane.AppendCleanupLog(ruleLine(""));
    }
    report.stopped = disposal.Stopped();
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (report.stopped) {
        pane.AppendCleanupLog("[系统状态]已停止\r\n");
    }
    if (!analysing) {
        PurgeOldQuarantineRuns(method.days);
    }
    if (!report.rules.empty()) {
        pane.AppendCleanupLog(recoverable ? recoverable->TotalLine(report, FormatSeconds(report.seconds))
                                          : TotalLine(request.mode, report));
    }
    DeleteOneFile(core.PathOf(paths::kVariableStore));
    if (record) {
        record->Close(report.TotalFiles());
        report.recordFailed = record->Failed();
        if (report.recordFailed && !recordMissing) {
            pane.AppendCleanupLog(record->ErrorLine());
        }
    }
    pane.SetStatus("[系统状态]待命Ing...");
    return report;
}

} // namespace zc
