/*
 * Writes the pane lines of a recoverable run, which moves files into the quarantine instead of
 * deleting them, and purges quarantine runs older than a number of days. The total line reads the
 * quarantine on every volume again after the run, so it can report what is held there now across
 * all runs.
 */
#include "cleaner/script/recoverable_cleaning.h"

#include "cleaner/script/quarantine_runs.h"
#include "cleaner/script/size_text.h"

namespace zc {
namespace {

std::string FilesAndSize(std::uint64_t files, std::uint64_t bytes) {
    return FormatCount(files) + " 个文件（" + FormatByteSize(bytes) + "）";
}

} // namespace

std::string RecoverableCleaning::RuleLine(const RuleTally& rule) const {
    std::string line = "[系统状态]规则  " + rule.name + " 已移入隔离区 " +
                       FilesAndSize(rule.files, rule.bytes) + "，" + std::to_string(days_) + " 天后释放\r\n";
    // Files left in place because their volume had no quarantine get a second line for the same
    // rule.
    if (rule.keptWithoutQuarantine != 0) {
        line += "[系统状态]规则  " + rule.name + " 有 " + FormatCount(rule.keptWithoutQuarantine) +
                " 个文件所在的磁盘无法建立隔离区，已保留未删除\r\n";
    }
    return line;
}

std::string RecoverableCleaning::TotalLine(const CleanupReport& report, const std::string& seconds) const {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    // Every listed run is summed, earlier ones included, so the "现有" figures cover this run and
    // can exceed its own totals.
    for (const QuarantineRun& run : ListQuarantineRuns(QuarantineVolumes())) {
        files += run.held.size();
        bytes += run.HeldBytes();
    }
    return "[系统状态]本次清理共移入隔离区 " + FilesAndSize(report.TotalFiles(), report.TotalBytes()) +
           "，用时 " + seconds + " 秒；隔离区现有 " + FilesAndSize(files, bytes) + "\r\n";
}

void PurgeOldQuarantineRuns(int days) {
    PurgeQuarantine(ListQuarantineRuns(QuarantineVolumes()), days);
}

} // namespace zc
