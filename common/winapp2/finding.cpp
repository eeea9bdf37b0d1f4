/*
 * Turns findings into the text shown to a user. ExplanationOf maps each Problem to one fixed
 * sentence. FindingText builds a place from the line, the entry name in brackets and the key,
 * joined by single spaces. It puts the place before the explanation and appends the detail.
 */
#include "common/winapp2/finding.h"

#include "common/winapp2/text16.h"

#include <map>

// The texts are UTF-16 literals: the same characters in every build,
// whatever the narrow character set.
namespace zc::winapp2 {

// The map is built once, on the first call. at() throws std::out_of_range for a Problem without an
// entry here, so each new enumerator needs its sentence added.
std::u16string ExplanationOf(Problem problem) {
    static const std::map<Problem, std::u16string> kExplanations = {
        {Problem::TooLarge, u"文件超过16 MiB，不是Winapp2规则库"},
        {Problem::NotWinapp2, u"没有任何条目含FileKey或RegKey，不是Winapp2规则库"},
        {Problem::NotUtf8, u"含有不是UTF-8的字节，已按替换字符读取"},
        {Problem::TextOutsideEntry, u"不在任何条目中，已忽略"},
        {Problem::BrokenHeader, u"条目名须写作[名称 *]"},
        {Problem::NameWithoutMark, u"条目名应以“ *”结尾"},
        {Problem::DuplicateName, u"与前面的条目同名（不区分大小写）"},
        {Problem::LineWithoutKey, u"缺少“=”，该行已忽略"},
        {Problem::UnknownKey, u"无法识别的键，已忽略"},
        {Problem::KeyCase, u"键名大小写不规范"},
        {Problem::MissingNumber, u"键名缺少编号"},
        {Problem::NumberOutOfOrder, u"编号不连续，应为"},
        {Problem::RepeatedKey, u"重复的键，只采用第一个"},
        {Problem::EmptyValue, u"值为空，已忽略"},
        {Problem::BadLangSecRef, u"LangSecRef须为数字，已忽略"},
        {Problem::TwoCategories, u"同时有LangSecRef和Section，采用Section"},
        {Problem::NoCategory, u"缺少LangSecRef或Section"},
        {Problem::BadVersionRange, u"DetectOS无法识别，该条目不适用于任何Windows"},
        {Problem::UnknownRoot, u"注册表路径无法识别（根键未知或含空的部分），已忽略"},
        {Problem::MissingMasks, u"缺少文件掩码，已忽略：请写作 路径|掩码"},
        {Problem::UnknownFlag, u"只能用RECURSE或REMOVESELF，已忽略"},
        {Problem::ExtraFields, u"“|”分隔的部分过多，已忽略"},
        {Problem::EmptyPath, u"路径为空，已忽略"},
        {Problem::DotPart, u"路径含“.”或“..”，会离开所写的文件夹，已忽略"},
        {Problem::MaskWithSeparator, u"文件掩码不能含“\\”或“/”，已忽略"},
        {Problem::EmptyValueName, u"“|”后缺少值名，已忽略"},
        {Problem::UnknownExcludeKind, u"ExcludeKey须以FILE、PATH或REG开头，已忽略，该条目不会运行"},
        {Problem::MissingExcludeName, u"FILE排除缺少文件名，已忽略，该条目不会运行"},
        {Problem::PathRefused, u"路径不完整或受保护，运行时会被拒绝"},
        {Problem::RegistryRefused, u"受保护的注册表项，运行时会被拒绝"},
        {Problem::ReachesPersonal, u"可能涉及个人文件，保护个人文件时其中的个人文件会保留"},
        {Problem::NothingToDelete, u"条目没有FileKey或RegKey"},
        {Problem::UnknownVariable, u"未知的变量，该键无法使用"},
    };
    return kExplanations.at(problem);
}

std::u16string FindingText(const Finding& finding) {
    std::u16string place;
    // Puts a space only between parts, so any part left out leaves no stray or doubled space.
    const auto add = [&place](const std::u16string& part) { place += (place.empty() ? u"" : u" ") + part; };
    if (finding.line > 0) {
        add(u"第" + Widen(std::to_string(finding.line)) + u"行");
    }
    if (!finding.entry.empty()) {
        add(u"[" + finding.entry + u"]");
    }
    if (!finding.key.empty()) {
        add(finding.key);
    }
    // With no place at all, as for a whole-file finding, the explanation stands alone without the
    // full-width colon.
    std::u16string text =
        place.empty() ? ExplanationOf(finding.problem) : place + u"：" + ExplanationOf(finding.problem);
    if (!finding.detail.empty()) {
        // The NumberOutOfOrder sentence ends by leading into the expected label, so that detail
        // follows it directly. Any other detail is set off by a full-width colon. Example:
        // FileKey3 with detail "FileKey2" ends with the sentence immediately followed by FileKey2.
        text += finding.problem == Problem::NumberOutOfOrder ? finding.detail : u"：" + finding.detail;
    }
    return text;
}

} // namespace zc::winapp2
