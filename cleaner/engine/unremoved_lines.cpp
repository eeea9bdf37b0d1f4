/*
 * Turns the report's unremoved files and unreadable folders into pane lines, grouping one rule's
 * entries by reason. GroupsOf serves both lists, since each entry carries its rule, path, size and
 * problem. A rule's folder lines come before its file lines. Runs and analyses share the grouping
 * and differ only in prefix and wording.
 */
#include "cleaner/engine/unremoved_lines.h"

#include "cleaner/engine/size_text.h"

#include <algorithm>

namespace zc {
namespace {

// The files of one rule that could not go for one reason.
struct ReasonGroup {
    RemovalProblem problem;
    std::string firstPath;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

bool SameReason(const RemovalProblem& a, const RemovalProblem& b) {
    // Two problems are one reason only when both the failure kind and the message text match.
    return a.failure == b.failure && a.message == b.message;
}

// In the order each reason first came up.
std::vector<ReasonGroup> GroupsOf(const std::vector<UnremovedFile>& unremoved, std::size_t rule) {
    std::vector<ReasonGroup> groups;
    for (const UnremovedFile& file : unremoved) {
        if (file.rule != rule) {
            continue;
        }
        // A linear search over this rule's groups keeps them in first-seen order: problems A, B, A
        // make two groups, with A holding two files.
        auto group = std::find_if(groups.begin(), groups.end(), [&file](const ReasonGroup& each) {
            return SameReason(each.problem, file.problem);
        });
        if (group == groups.end()) {
            // A new group starts at zero counts and keeps the path of its first entry, which the
            // folder line names.
            group = groups.insert(groups.end(), {file.problem, file.path});
        }
        ++group->files;
        group->bytes += file.size;
    }
    return groups;
}

std::string AnalysisText(const ReasonGroup& group) {
    const std::string count = FormatCount(group.files) + " 个";
    const std::string size = "（" + FormatByteSize(group.bytes) + "）";
    switch (group.problem.failure) {
    case RemovalFailure::NeedsAdmin:
        return "需要管理员权限 " + count + size;
    case RemovalFailure::InUse:
        // A file in use gets no size in the analysis line.
        return "正在被其他程序使用 " + count;
    default:
        return "无法删除 " + count + size + "：" + RemovalReasonText(group.problem);
    }
}

} // namespace

std::string RemovalReasonText(const RemovalProblem& problem) {
    switch (problem.failure) {
    case RemovalFailure::NeedsAdmin:
        return "拒绝访问（需要管理员权限）";
    case RemovalFailure::InUse:
        return "正在被其他程序使用";
    default:
        // Any other failure shows the system's message, or a fixed text when it is empty.
        return problem.message.empty() ? "未知错误" : problem.message;
    }
}

std::vector<std::string> UnremovedLines(CleanupMode mode, const CleanupReport& report, std::size_t rule) {
    const std::string start =
        (mode == CleanupMode::Analyse ? "[分析]规则  " : "[系统状态]规则  ") + report.rules[rule].name + "  ";
    std::vector<std::string> lines;
    for (const ReasonGroup& group : GroupsOf(report.unreadFolders, rule)) {
        lines.push_back(start + "无法读取 " + FormatCount(group.files) + " 个文件夹：" +
                        RemovalReasonText(group.problem) + "  " + group.firstPath +
                        (group.files > 1 ? " 等" : "") + "\r\n");
    }
    for (const ReasonGroup& group : GroupsOf(report.unremoved, rule)) {
        lines.push_back(start +
                        (mode == CleanupMode::Analyse
                             ? AnalysisText(group)
                             : "未能删除 " + FormatCount(group.files) + " 个文件（" +
                                   FormatByteSize(group.bytes) + "）：" + RemovalReasonText(group.problem)) +
                        "\r\n");
    }
    return lines;
}

std::string UnremovedTotalPart(CleanupMode mode, const CleanupReport& report) {
    if (report.unremoved.empty()) {
        return "";
    }
    // Counts the unremoved files of all rules together; unreadable folders are left out of this
    // total.
    return "，" + FormatCount(report.unremoved.size()) +
           (mode == CleanupMode::Analyse ? " 个文件无法删除" : " 个文件未能删除");
}

} // namespace zc
