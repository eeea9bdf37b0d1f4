/*
 * Runs one Winapp2 entry, or a list of registry items written in the report's form. FileKeys go
 * through RunFileKeys with a Walk built from the context; RegKeys are filtered, deleted against a
 * .reg backup, and reported. ReportRegistry attaches findings and deleted items to the report's
 * last rule by its index, so BeginRule must have added that rule first. The run record, when there
 * is one, receives each item and supplies the backup paths.
 */
#include "cleaner/winapp2/entry_run.h"

#include "cleaner/engine/reg_backup_file.h"
#include "cleaner/engine/reg_key_lines.h"
#include "cleaner/engine/windows_registry_tree.h"
#include "cleaner/winapp2/file_keys.h"
#include "cleaner/winapp2/reg_keys.h"
#include "platform/gbk.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace zc {

namespace {

// The pane's lines of the registry requests, and what went or needs rights into the report and the record.
void ReportRegistry(const std::u16string& ruleName, const RegKeyResult& result,
                    const Winapp2RunContext& context) {
    // The index of the report's last rule: the one this entry's tally belongs to, stored with
    // every registry line added below.
    const std::size_t rule = context.report.rules.size() - 1;
    for (const RegKeyFinding& finding : result.findings) {
        context.pane.AppendCleanupLog(RegKeyFindingLine(ruleName, finding));
        if (finding.problem == RegKeyProblem::NeedsAdmin) {
            context.report.registryNeedingAdmin.push_back({rule, ToGbk(finding.target)});
        }
    }
    context.report.rules.back().keptByList += result.keptByList;
    for (const RegistryItem& item : result.items) {
        const std::string text = ToGbk(item.text);
        context.report.registry.push_back({rule, text});
        context.report.rules.back().registryItems += 1;
        if (context.record != nullptr) {
            context.record->AddRegistryItem(text);
        }
    }
}

RegKeyResult DeleteInRegistry(const std::vector<RegistryRequest>& requests,
                              const std::vector<winapp2::RegistryPath>& excluded,
                              const Winapp2RunContext& context) {
    std::vector<RegistryRequest> wanted;
    // When the context is machine-wide only, keys that IsMachineWideKey rejects are dropped here,
    // so they are neither deleted nor reported.
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(wanted),
                 [&](const RegistryRequest& request) {
                     return !context.machineWideOnly || IsMachineWideKey(request.key);
                 });
    WindowsRegistryTree registry;
    // Without a record there is no place for the backup: a cleanup then deletes nothing from the registry.
    RegBackupFile backup(context.record != nullptr ? ToWide(context.record->BackupPath()) : L"",
                         context.record != nullptr ? ToWide(context.record->MachineBackupPath()) : L"");
    return DeleteRegistryItems(wanted, excluded, context.mode, registry, backup, context.keptKeys);
}

} // namespace

void RunWinapp2Entry(const winapp2::Entry& entry, const Winapp2RunContext& context) {
    const Walk walk{context.tree, context.disposal, &context.protectedFolders,
                    nullptr,      context.keep,     context.personalPlaces};
    winapp2::RunFileKeys(entry, walk, context.folders, context.pane);
    // An entry whose exclusions are lost runs nothing (its FileKeys said so in the pane).
    if (entry.lostExclusion || entry.regKeys.empty() || context.disposal.Stopped()) {
        return;
    }
    ReportRegistry(entry.name, DeleteInRegistry(RegistryRequestsOf(entry), ExcludedKeysOf(entry), context),
                   context);
}

void RunRegistryItems(const std::string& ruleName, const std::vector<std::string>& items,
                      const Winapp2RunContext& context) {
    std::vector<RegistryRequest> requests;
    for (const std::string& item : items) {
        // Splits at the first '|': "HKLM\Software\A|Value" gives key "HKLM\Software\A" and value
        // name "Value". Without a '|', substr(0, npos) takes the whole item and the request gets
        // no value name. Items whose key does not parse are dropped without a line in the pane.
        const std::size_t bar = item.find('|');
        const std::optional<winapp2::RegistryPath> key =
            winapp2::ParseRegistryPath(ToUtf16(item.substr(0, bar)));
        if (key) {
            requests.push_back({*key,
                                bar == std::string::npos
                                    ? std::nullopt
                                    : std::optional<std::u16string>(ToUtf16(item.substr(bar + 1))),
                                "注册表"});
        }
    }
    // Report items carry no exclusions of their own; only the context's kept keys hold any of them
    // back.
    ReportRegistry(ToUtf16(ruleName), DeleteInRegistry(requests, {}, context), context);
}

} // namespace zc
