/*
 * Builds one error line for the cleanup pane from a RegKey finding. The entry name and the target
 * are converted through WideOf and ToGbk, and a phrase chosen by the problem and the finding's
 * label are added, with CR LF at the end.
 */
#include "cleaner/engine/reg_key_lines.h"

#include "platform/gbk.h"
#include "platform/wide_text.h"

namespace zc {
namespace {

std::string Gbk(const std::u16string& text) {
    return ToGbk(WideOf(text));
}

const char* WhatHappened(RegKeyProblem problem) {
    switch (problem) {
    case RegKeyProblem::Refused:
        return "时，受保护的注册表项不会被删除，已拒绝：";
    case RegKeyProblem::Unreadable:
        return "时，注册表项无法读取，未删除：";
    case RegKeyProblem::BackupFailed:
        return "时，注册表备份文件无法写入，未删除：";
    case RegKeyProblem::DeleteFailed:
        return "时，注册表项删除失败：";
    case RegKeyProblem::NeedsAdmin:
        return "时，注册表项需要管理员权限，未删除：";
    }
    // A problem outside the listed ones adds no phrase between the entry and the target.
    return "";
}

} // namespace

std::string RegKeyFindingLine(const std::u16string& entryName, const RegKeyFinding& finding) {
    return "[ERROR]执行规则  " + Gbk(entryName) + WhatHappened(finding.problem) + Gbk(finding.target) +
           "，此位于 " + finding.label + "\r\n";
}

} // namespace zc
