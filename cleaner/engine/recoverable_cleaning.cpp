/*
 * Builds the pane lines for a run that moves files into the quarantine, and reads those lines back
 * out of a saved record. RuleLine and RulesMovedInRecord share kRulePrefix and kMovedMark, so a
 * change to either constant changes both what is written and what is recognized later. TotalLine
 * lists the quarantine again across every volume, so its second figure is what is held now, runs
 * before this one included.
 */
#include "cleaner/engine/recoverable_cleaning.h"

#include "cleaner/engine/quarantine_runs.h"
#include "cleaner/engine/size_text.h"
#include "cleaner/engine/unremoved_lines.h"

#include <algorithm>

namespace zc {
namespace {

constexpr char kRulePrefix[] = "[系统状态]规则  ";
constexpr char kMovedMark[] = " 已移入隔离区 ";

std::string FilesAndSize(std::uint64_t files, std::uint64_t bytes) {
    return FormatCount(files) + " 个文件（" + FormatByteSize(bytes) + "）";
}

} // namespace

std::string RecoverableCleaning::RuleLine(const RuleTally& rule) const {
    std::string line = kRulePrefix + rule.name + kMovedMark + FilesAndSize(rule.files, rule.bytes) + "，" +
                       std::to_string(days_) + " 天后释放" + KeptPersonalText(rule.keptPersonal) + "\r\n";
    // Extra lines appear only for files kept because their volume had no quarantine, or because
    // its quarantine was refused.
    if (rule.keptWithoutQuarantine != 0) {
        line += "[系统状态]规则  " + rule.name + " 有 " + FormatCount(rule.keptWithoutQuarantine) +
                " 个文件所在的磁盘无法建立隔离区，已保留未删除\r\n";
    }
    if (rule.keptForForeignQuarantine != 0) {
        line += "[系统状态]规则  " + rule.name + " 有 " + FormatCount(rule.keptForForeignQuarantine) +
                " 个文件所在磁盘的隔离区文件夹是链接或不属于当前用户，已保留未删除\r\n";
    }
    return line;
}

std::string RecoverableCleaning::TotalLine(const CleanupReport& report, const std::string& seconds) const {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    // Holds whatever the quarantine has right now, so this run's files are counted together with
    // every earlier run still held.
    for (const QuarantineRun& run : ListQuarantineRuns(QuarantineVolumes())) {
        files += run.held.size();
        bytes += run.HeldBytes();
    }
    return "[系统状态]本次清理共移入隔离区 " + FilesAndSize(report.TotalFiles(), report.TotalBytes()) +
           UnremovedTotalPart(CleanupMode::Clean, report) + "，用时 " + seconds + " 秒；隔离区现有 " +
           FilesAndSize(files, bytes) + "\r\n";
}

std::vector<std::string> RulesMovedInRecord(const std::string& recordText) {
    std::vector<std::string> rules;
    std::size_t start = 0;
    while (start < recordText.size()) {
        std::size_t end = recordText.find('\n', start);
        end = end == std::string::npos ? recordText.size() : end;
        const std::string line = recordText.substr(start, end - start);
        // Each line may still end in "\r". That does not matter because only the part before the
        // mark is kept.
        start = end + 1;
        // The last occurrence of the mark is used, so a rule name that itself contains the mark
        // still comes back whole.
        const std::size_t mark = line.rfind(kMovedMark);
        // sizeof minus 1 is the prefix's byte length. Requiring the mark at or after it keeps the
        // length computed next from wrapping.
        if (line.rfind(kRulePrefix, 0) != 0 || mark == std::string::npos || mark < sizeof(kRulePrefix) - 1) {
            continue;
        }
        std::string rule = line.substr(sizeof(kRulePrefix) - 1, mark - (sizeof(kRulePrefix) - 1));
        if (std::find(rules.begin(), rules.end(), rule) == rules.end()) {
            rules.push_back(std::move(rule));
        }
    }
    return rules;
}

void PurgeOldQuarantineRuns(int days) {
    // The number of runs removed is not used.
    PurgeQuarantine(ListQuarantineRuns(QuarantineVolumes()), days);
}

} // namespace zc
