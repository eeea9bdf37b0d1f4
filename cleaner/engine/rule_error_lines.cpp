/*
 * Builds the texts of a rule's error lines and reports what a walk kept: each protected folder
 * path once, and only the first cloud placeholder.
 */
#include "cleaner/engine/rule_error_lines.h"

namespace zc {

std::string RuleErrorLine(const std::string& ruleName, const std::string& what, const std::string& where) {
    return "[ERROR]执行规则  " + ruleName + what + "，此位于" + where + "\r\n";
}

std::string RefusalText(const std::string& path) {
    return "时，路径不完整或受保护，已拒绝删除：" + path;
}

std::string UnresolvedText(const std::string& path) {
    return "时，无法确定目标的实际路径，已跳过：" + path;
}

void KeptThingsReport::ProtectedFolderKept(const std::string& path) {
    // insert's second is false for a path seen before, so a repeat stays silent.
    if (keptFolders_.insert(path).second) {
        report_("时，受保护的文件夹不会被删除，已跳过：" + path);
    }
}

void KeptThingsReport::CloudPlaceholderKept(const std::string& path) {
    if (!placeholderReported_) {
        placeholderReported_ = true;
        report_("时，仅存于云端的文件不会被删除，已保留：" + path);
    }
}

} // namespace zc
