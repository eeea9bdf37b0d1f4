/*
 * Carries out a cleanup run or an analysis. RunCleanup loads the keep list and stops with its
 * lines when that list cannot be used. Otherwise it builds one CleanupSession, runs either the
 * planned rules or the machine-wide targets through it, then calls Finish for the report. The
 * session holds what every rule shares: the keep and age guards, the run record, a pane wrapper
 * that copies log text into that record, the tallying disposal, the optional quarantine mover and
 * the browser database cleaning. Each rule begins with BeginRule on the disposal and ends with
 * FinishRuleLines, which reads the tally BeginRule left as the report's last one.
 */
#include "cleaner/run/cleanup_run.h"

#include "cleaner/engine/recoverable_cleaning.h"
#include "cleaner/engine/run_record.h"
#include "cleaner/engine/size_text.h"
#include "cleaner/engine/rule_deletions.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/engine/unremoved_lines.h"
#include "cleaner/browsers/browser_profiles.h"
#include "cleaner/run/browser_database_cleaning.h"
#include "cleaner/store/cookie_keep_file.h"
#include "cleaner/library/rule_library.h"
#include "cleaner/run/run_lines.h"
#include "cleaner/run/run_plan.h"
#include "cleaner/run/running_programs.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/keep_list_file.h"
#include "cleaner/store/store_paths.h"
#include "cleaner/winapp2/entry_run.h"
#include "common/user_keep.h"
#include "platform/file_system.h"
#include "platform/system_tree.h"
#include "platform/user_profiles.h"
#include "platform/winapp2_machine.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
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
    // Only log text goes into the record; messages, status, clipboard and dialogs are passed
    // straight through to the wrapped interface.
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

// The current UTC time as one 64-bit FILETIME count of 100-nanosecond intervals, the high word
// shifted above the low one.
std::uint64_t FileTimeNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

KeptCookieSites ReadKeptCookieSites(const CleanerCore& core) {
    KeptCookieSites kept;
    // The read-failure flag is filled through the out parameter alongside the sites.
    kept.sites = ReadCookieKeepFile(core, kept.readFailed);
    return kept;
}

std::optional<AgeLimit> AgeLimitOf(const CleanerCore& core, const CleanupRequest& request) {
    // The request's day count takes precedence over the stored option; 0 or fewer days gives no
    // age limit, so files of any age may go.
    const int days = request.olderThanDays.value_or(ReadAgeLimitDays(core));
    return days > 0 ? std::optional<AgeLimit>(AgeLimit(FileTimeNow(), days)) : std::nullopt;
}

// One run or analysis and what its rules share: the keep list and the age
// limit, the record, the disposal and the quarantine.
class CleanupSession {
  public:
    // Members are initialised in declaration order, which this list follows and relies on: keep_
    // points at age_, keepAndProfiles_ at keep_ and profilesKeep_, pane_ at record_, and
    // databases_ uses method_ and host_. An empty keep list or no age limit is passed to keep_ as
    // a null pointer, and only a real run opens a record.
    CleanupSession(const CleanerCore& core, UserInterface& ui, const CleanupRequest& request,
                   const RunKeepList& keepList)
        : core_(core), request_(request), analysing_(request.mode == CleanupMode::Analyse),
          keepList_(keepList), age_(AgeLimitOf(core, request)),
          keep_(keepList.list.Empty() ? nullptr : &keepList.list, age_ ? &*age_ : nullptr),
          profilesKeep_(&profiles_, nullptr), keepAndProfiles_(&keep_, &profilesKeep_),
          record_(analysing_ ? std::nullopt : std::optional<RunRecord>(std::in_place, core)),
          pane_(ui, record_ ? &*record_ : nullptr), host_(core),
          disposal_(request.mode, report_, request.stop), method_(ReadCleaningMethod(core)),
          databases_(request.mode, method_.recoverable, host_.Tree(),
                     // A machine-wide run looks into no profile, the administrator's own included.
                     request.machineWide ? std::vector<BrowserProfile>{}
                                         : FindBrowserProfiles(BrowserRootsOfThisUser()),
                     ReadKeptCookieSites(core), RunningImageNames()) {
        pane_.SetStatus("[系统状态]正在判断规则...");
        // profilesKeep_ already points at profiles_, so the profile folders added here are kept
        // whole by the walks of a machine-wide run.
        if (request.machineWide) {
            for (const std::u16string& folder : UserProfileFolders()) {
                profiles_.Add({KeepEntry::Kind::Path, folder, {}, std::nullopt});
            }
            profiles_.AddFinalPaths(host_.Tree());
        }
        // A record that failed to open is reported once here; recordMissing_ stops Finish from
        // reporting the same failure again.
        recordMissing_ = record_ && record_->Failed();
        if (recordMissing_) {
            pane_.AppendCleanupLog(record_->ErrorLine());
        }
        if (record_) {
            disposal_.RecordTo(*record_);
        }
        // Every file the disposal reaches is first offered to the database cleaning, and a file it
        // claims stays.
        disposal_.CleanInsideWith([this](const FoundFile& file) { return databases_.Claim(file); });
        // A real run always has a record, so record_ can be dereferenced here; the quarantine run
        // is named after it.
        if (!analysing_ && method_.recoverable) {
            recoverable_.emplace(record_->Name(), method_.days);
            disposal_.MoveTo(recoverable_->Mover());
        }
    }

    void Run(const RuleLibrary& library) {
        const std::vector<RunStep> steps = PlanRun(library, request_.only, request_.skip);
        // Running programs are looked up only for an analysis, where RuleLine marks the rules
        // whose program is running.
        if (analysing_) {
            running_ = RunningProgramsOf(library, request_.only, RunningImageNames());
        }
        // Only steps that run are counted, so the status shows the position among those steps.
        const int count = static_cast<int>(
            std::count_if(steps.begin(), steps.end(), [](const RunStep& step) { return step.Runs(); }));
        int position = 0;
        for (const RunStep& step : steps) {
            if (disposal_.Stopped()) {
                break;
            }
            // Built-in rules clean a user's browsers, so a machine-wide run passes over them
            // without a line.
            if (request_.machineWide && step.rule->source == RuleSource::Builtin) {
                continue;
            }
            if (!step.Runs()) {
                // Skip lines appear only in a real run; an analysis passes over skipped steps
                // silently.
                if (!analysing_) {
                    pane_.AppendCleanupLog(step.skipLine);
                }
                continue;
            }
            pane_.SetStatus(RuleStatus(request_.mode, step.rule->name, ++position, count));
            RunRule(library, *step.rule);
        }
    }

    // Each rule's files and registry items that a standard account's run left, through the guards again.
    void RunTargets(const MachineWideRequest& targets) {
        for (const MachineWideRule& rule : targets) {
            if (disposal_.Stopped()) {
                break;
            }
            pane_.AppendCleanupLog("[系统状态]执行规则  " + rule.name + "...\r\n");
            disposal_.BeginRule(rule.name);
            RuleDeletions deletions(Walk{host_.Tree(), disposal_, &host_.ProtectedIdentities(), nullptr,
                                         WalkKeepOf(), host_.PersonalFolders()},
                                    pane_, rule.name);
            // Each stored path becomes a request of its own, walked through the same guards as in
            // a rule, with the path itself as its shown text.
            for (const std::string& file : rule.files) {
                FileRequest request;
                request.path = file;
                request.shown = file;
                request.where = "文件：" + file;
                deletions.Run(request);
            }
            RunRegistryItems(rule.name, rule.registry, Winapp2Context());
            // Targets carry no browser databases, so no problem lines are passed.
            FinishRuleLines(report_.rules.back(), rule.name, {});
        }
    }

    CleanupReport Finish() {
        report_.stopped = disposal_.Stopped();
        // The duration is measured from the session's construction, since start_ is its first
        // member and is set first.
        report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (report_.stopped) {
            pane_.AppendCleanupLog("[系统状态]已停止\r\n");
        }
        // Old quarantine runs are purged after each real run, whatever the cleaning method.
        if (!analysing_) {
            PurgeOldQuarantineRuns(method_.days);
        }
        // With no rule begun, as when the run stopped at once or the plan ran nothing, no total
        // line is written.
        if (!report_.rules.empty()) {
            pane_.AppendCleanupLog(recoverable_
                                       ? recoverable_->TotalLine(report_, FormatSeconds(report_.seconds))
                                       : TotalLine(request_.mode, report_));
        }
        // The variable store file is deleted at the end of every run and analysis.
        DeleteOneFile(core_.PathOf(paths::kVariableStore));
        if (record_) {
            // The record is closed with the total file count; a failure at closing is shown only
            // if the opening failure was not already shown.
            record_->Close(report_.TotalFiles());
            report_.recordFailed = record_->Failed();
            if (report_.recordFailed && !recordMissing_) {
                pane_.AppendCleanupLog(record_->ErrorLine());
            }
        }
        pane_.SetStatus("[系统状态]待命Ing...");
        return report_;
    }

  private:
    void RunRule(const RuleLibrary& library, const LibraryRule& rule) {
        // Only package rules have a script to read; the others get an empty one.
        const bool package = rule.source == RuleSource::Package;
        const std::string script = package ? core_.ReadRuleScript(rule.name) : "";
        if (!analysing_) {
            // A locked rule's script is its author's secret: only plain scripts go to the clipboard.
            if (package && !library.PackageOf(rule).locked) {
                pane_.CopyToClipboard(script);
            }
            pane_.AppendCleanupLog("[系统状态]执行规则  " + rule.name + "...\r\n");
        }
        disposal_.BeginRule(rule.name);
        // BeginRule has just added this rule's tally as the last one in the report.
        RuleTally& tally = report_.rules.back();
        std::vector<std::string> databaseProblems;
        if (package) {
            RunRuleScript(host_, disposal_, pane_, rule.name, script, WalkKeepOf());
        } else if (rule.source == RuleSource::Winapp2) {
            RunWinapp2Entry(library.EntryOf(rule), Winapp2Context());
        } else {
            // The remaining source is built-in: its history rule cleans the browser's places
            // databases directly.
            databaseProblems = databases_.CleanHistory(library.BuiltinOf(rule).browser, tally);
        }
        // Cookie databases that this rule's walk reached are cleaned after it, whatever the rule's
        // source, and their lines join the rule's problems.
        for (const std::string& line : databases_.FinishRule(tally)) {
            databaseProblems.push_back(line);
        }
        FinishRuleLines(tally, rule.name, databaseProblems);
    }

    // What the walks keep: the user's keep list and age limit, and in a machine-wide run every profile.
    WalkKeep* WalkKeepOf() {
        // EitherKeep joins the user keep and the profile keep; outside a machine-wide run only the
        // user keep applies.
        return request_.machineWide ? static_cast<WalkKeep*>(&keepAndProfiles_) : &keep_;
    }

    // What the keep list kept, the problems, then the rule's figures.
    void FinishRuleLines(RuleTally& tally, const std::string& name,
                         const std::vector<std::string>& problems) {
        // What keep_ reports as kept by the list is added to this rule's tally before its lines
        // are written.
        tally.keptByList += keep_.TakeKeptByList();
        for (const std::string& line : problems) {
            pane_.AppendCleanupLog(line);
        }
        pane_.AppendCleanupLog(recoverable_ ? recoverable_->RuleLine(tally)
                                            : RuleLine(request_.mode, tally, RunningProgramOf(name)));
        // The index of the last tally picks out this rule's unremoved files from the report.
        for (const std::string& line : UnremovedLines(request_.mode, report_, report_.rules.size() - 1)) {
            pane_.AppendCleanupLog(line);
        }
        for (const std::string& line : DatabaseLines(request_.mode, tally)) {
            pane_.AppendCleanupLog(line);
        }
    }

    Winapp2RunContext Winapp2Context() {
        return {request_.mode,
                host_.Tree(),
                host_.ProtectedIdentities(),
                host_.PersonalFolders(),
                disposal_,
                machine_,
                pane_,
                report_,
                record_ ? &*record_ : nullptr,
                WalkKeepOf(),
                keepList_.list.Keys(),
                request_.machineWide};
    }

    // The rule's program when it is running, else "".
    std::string RunningProgramOf(const std::string& rule) const {
        // running_ is filled only in an analysis, so a real run always gets "" here.
        const auto found =
            std::find_if(running_.begin(), running_.end(),
                         [&rule](const RunningProgram& program) { return program.rule == rule; });
        return found == running_.end() ? std::string() : found->programName;
    }

    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    const CleanerCore& core_;
    const CleanupRequest& request_;
    const bool analysing_;
    const RunKeepList& keepList_;
    const std::optional<AgeLimit> age_;
    UserKeep keep_;
    // In a machine-wide run, every user profile's folder, kept whole.
    KeepList profiles_;
    UserKeep profilesKeep_;
    EitherKeep keepAndProfiles_;
    std::optional<RunRecord> record_;
    bool recordMissing_ = false;
    PaneTranscript pane_;
    CleanerScriptHost host_;
    CleanupReport report_;
    TallyingDisposal disposal_;
    const CleaningMethod method_;
    std::optional<RecoverableCleaning> recoverable_;
    BrowserDatabaseCleaning databases_;
    Winapp2Machine machine_;
    std::vector<RunningProgram> running_;
};

// The library the request brought when its detection is done, else the installed one detected now.
std::shared_ptr<const Winapp2Catalog> DetectedCatalog(const CleanerCore& core,
                                                      const CleanupRequest& request) {
    // A catalog from the request is used only once its detection is done; otherwise the installed
    // catalog is loaded.
    if (request.winapp2 != nullptr && request.winapp2->detectionDone) {
        return request.winapp2;
    }
    return LoadWinapp2Catalog(core, true);
}

} // namespace

CleanupReport RunCleanup(const CleanerCore& core, UserInterface& ui, const CleanupRequest& request) {
    // The keep list's final paths are added from the system tree before it is checked; any stop
    // line ends the run with an empty report before a session exists, so nothing is recorded or
    // deleted.
    RunKeepList keepList = LoadKeepList(core);
    keepList.list.AddFinalPaths(SystemTree());
    const std::vector<std::string> keepStopLines = KeepListStopLines(keepList);
    if (!keepStopLines.empty()) {
        for (const std::string& line : keepStopLines) {
            ui.AppendCleanupLog(line);
        }
        return {};
    }
    CleanupSession session(core, ui, request, keepList);
    // Targets are used only together with machineWide; in every other case the library is read
    // with the detected catalog and the rules run.
    if (request.machineWide && request.targets != nullptr) {
        session.RunTargets(*request.targets);
    } else {
        session.Run(ReadRuleLibrary(core, DetectedCatalog(core, request)));
    }
    return session.Finish();
}

} // namespace zc
