#include "cleaner/winapp2/entry_run.h"

#include "cleaner/engine/reg_backup_file.h"
#include "cleaner/engine/reg_key_lines.h"
#include "cleaner/engine/windows_registry_tree.h"
#include "cleaner/winapp2/file_keys.h"
#include "cleaner/winapp2/reg_keys.h"
#include "platform/gbk.h"

namespace zc {

void RunWinapp2Entry(const winapp2::Entry& entry, const Winapp2RunContext& context) {
    const Walk walk{context.tree, context.disposal, &context.protectedFolders,
                    nullptr,      context.keep,     context.personalPlaces};
    winapp2::RunFileKeys(entry, walk, context.folders, context.pane);
    // An entry whose exclusions are lost runs nothing (its FileKeys said so in the pane).
    if (entry.lostExclusion || entry.regKeys.empty() || context.disposal.Stopped()) {
        return;
    }
    WindowsRegistryTree registry;
    // Without a record there is no place for the backup: a cleanup then deletes nothing from the registry.
    RegBackupFile backup(context.record != nullptr ? ToWide(context.record->BackupPath()) : L"");
    const RegKeyResult result = RunRegKeys(entry, context.mode, registry, backup, context.keptKeys);
    for (const RegKeyFinding& finding : result.findings) {
        context.pane.AppendCleanupLog(RegKeyFindingLine(entry.name, finding));
    }
    const std::size_t rule = context.report.rules.size() - 1;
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

} // namespace zc
