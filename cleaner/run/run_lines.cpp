/*
 * Builds the text lines that a cleanup or an analysis writes to its pane, each full line ending in
 * "\r\n". Every function takes the CleanupMode and uses the "[分析]" wording for an analysis and the
 * "[系统状态]" wording for a real run. Each line joins the figures of a RuleTally or CleanupReport,
 * formatted with FormatCount and FormatByteSize, with the engine's unremoved and kept-personal
 * clauses. The helpers in the anonymous namespace build the optional clauses, which become "" when
 * their count is zero.
 */
#include "cleaner/run/run_lines.h"

#include "cleaner/engine/size_text.h"
#include "cleaner/engine/unremoved_lines.h"
#include "common/user_keep.h"
#include "platform/gbk.h"

namespace zc {
namespace {

// The "N 个文件，size" clause of an analysis rule line.
std::string FilesAndSpace(std::uint64_t files, std::uint64_t bytes) {
    return FormatCount(files) + " 个文件，" + FormatByteSize(bytes);
}

// ", and N registry keys and values" for the rules that deleted any.
std::string RegistryPart(CleanupMode mode, const RuleTally& rule) {
    // With no registry items the clause is left out, so a files-only rule's line ends after the
    // size and keep parts.
    if (rule.registryItems == 0) {
        return "";
    }
    // In a run the clause reports a deletion ("，删除 N 个注册表项"); in an analysis it gives only the
    // count.
    return (mode == CleanupMode::Analyse ? "，" : "，删除 ") + FormatCount(rule.registryItems) +
           " 个注册表项";
}

// ", and the keep list kept N" for the rules it kept anything from.
std::string KeptPart(const RuleTally& rule) {
    return rule.keptByList == 0 ? "" : "，保留列表保留 " + FormatCount(rule.keptByList) + " 项";
}

} // namespace

// Only the analysis form carries the keep-list count and the running-program warning; the run form
// reports what was deleted and the space freed.
std::string RuleLine(CleanupMode mode, const RuleTally& rule, const std::string& runningProgram) {
    if (mode == CleanupMode::Analyse) {
        return "[分析]规则  " + rule.name + "：" + FilesAndSpace(rule.files, rule.bytes) +
               RegistryPart(mode, rule) + KeptPart(rule) + KeptPersonalText(rule.keptPersonal) +
               (runningProgram.empty() ? "" : "（程序  " + runningProgram + " 正在运行，数字可能不完整）") +
               "\r\n";
    }
    return "[系统状态]规则  " + rule.name + " 已删除 " + FormatCount(rule.files) + " 个文件，释放 " +
           FormatByteSize(rule.bytes) + RegistryPart(mode, rule) + KeptPersonalText(rule.keptPersonal) +
           "\r\n";
}

// Each database kind is gated by the count of databases reached, not by rows deleted, so a cookie
// database with nothing to delete still gets a line of zeros.
std::vector<std::string> DatabaseLines(CleanupMode mode, const RuleTally& rule) {
    const std::string start =
        (mode == CleanupMode::Analyse ? "[分析]规则  " : "[系统状态]规则  ") + rule.name + "  ";
    std::vector<std::string> lines;
    if (rule.cookieDatabases != 0) {
        lines.push_back(start + "Cookie：删除 " + FormatCount(rule.cookieSitesDeleted) + " 个网站的 " +
                        FormatCount(rule.cookieRowsDeleted) + " 条，保留 " +
                        FormatCount(rule.cookieSitesKept) + " 个网站\r\n");
    }
    if (rule.historyDatabases != 0) {
        lines.push_back(start + "历史：删除 " + FormatCount(rule.visitsDeleted) + " 条访问记录，保留 " +
                        FormatCount(rule.bookmarksKept) + " 个书签\r\n");
    }
    return lines;
}

// Only the run form adds the elapsed seconds; both forms put the unremoved part straight after the
// size.
std::string TotalLine(CleanupMode mode, const CleanupReport& report) {
    if (mode == CleanupMode::Analyse) {
        return "[分析]合计：" + FormatCount(report.TotalFiles()) + " 个文件，可释放 " +
               FormatByteSize(report.TotalBytes()) + UnremovedTotalPart(mode, report) + "\r\n";
    }
    return "[系统状态]本次清理共删除 " + FormatCount(report.TotalFiles()) + " 个文件，释放 " +
           FormatByteSize(report.TotalBytes()) + UnremovedTotalPart(mode, report) + "，用时 " +
           FormatSeconds(report.seconds) + " 秒\r\n";
}

// A progress status without "\r\n"; position and count are printed as given, e.g. 3 and 10 give
// "（3/10）".
std::string RuleStatus(CleanupMode mode, const std::string& name, int position, int count) {
    return std::string(mode == CleanupMode::Analyse ? "[系统状态]正在分析规则  "
                                                    : "[系统状态]正在执行规则  ") +
           name + "（" + std::to_string(position) + "/" + std::to_string(count) + "）...";
}

std::vector<std::string> KeepListStopLines(const RunKeepList& keep) {
    std::vector<std::string> lines;
    // An unreadable keep list gets its own line, ahead of the lines for any unusable entries.
    if (keep.readFailed) {
        lines.push_back("[系统状态]保留列表无法读取，为免误删本次未执行清理!\r\n");
    }
    for (const std::u16string& entry : keep.unusable) {
        // Each unusable entry is parsed again with ReadUserKeepEntry to name its problem, and is
        // shown converted to GBK.
        lines.push_back("[系统状态]保留列表的条目  " + ToGbk(entry) + " 无法在本机使用（" +
                        KeepProblemText(ReadUserKeepEntry(entry).problem) +
                        "），为免误删本次未执行清理!\r\n");
    }
    return lines;
}

} // namespace zc
