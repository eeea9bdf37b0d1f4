/*
 * Builds the GBK text shown for a selected rule: a package rule's script, or a Winapp2 entry
 * listed line by line. An entry's path variables are expanded through the folders given, so one
 * FileKey or exclusion can yield several lines, or a single note line when a variable has no
 * folder on this machine.
 */
#include "cleaner/library/rule_contents.h"

#include "platform/gbk.h"

namespace zc {
namespace {

constexpr const char* kLineEnd = "\r\n";

// Returns the text that follows the masks on a FileKey line; None adds nothing.
std::u16string FlagText(winapp2::FileKeyFlag flag) {
    switch (flag) {
    case winapp2::FileKeyFlag::Recurse:
        return u"|RECURSE";
    case winapp2::FileKeyFlag::RemoveSelf:
        return u"|REMOVESELF";
    case winapp2::FileKeyFlag::None:
        break;
    }
    return u"";
}

// Joins names with semicolons and no trailing separator, for example {"*.log","*.tmp"} gives
// "*.log;*.tmp", and no names give an empty string.
std::u16string Joined(const std::vector<std::u16string>& names) {
    std::u16string text;
    for (const std::u16string& name : names) {
        text += (text.empty() ? u"" : u";") + name;
    }
    return text;
}

// "label=" + before + folder + after, once for each folder the path names here.
void AddPathLines(std::string& text, const std::string& label, const std::u16string& before,
                  const std::u16string& path, const std::u16string& after, winapp2::FolderSource& folders) {
    const winapp2::Expansion expansion = winapp2::ExpandVariables(path, folders);
    // When the expansion yields no path, the unexpanded path is shown once, followed by the
    // variable that could not be resolved here.
    if (expansion.paths.empty()) {
        text += label + "=" + ToGbk(before + path + after) + "（本机没有 " +
                ToGbk(expansion.unknownVariable) + "）" + kLineEnd;
    }
    for (const std::u16string& expanded : expansion.paths) {
        text += label + "=" + ToGbk(before + expanded + after) + kLineEnd;
    }
}

std::u16string ExcludeKind(winapp2::ExcludeKind kind) {
    switch (kind) {
    case winapp2::ExcludeKind::File:
        return u"FILE|";
    case winapp2::ExcludeKind::Path:
        return u"PATH|";
    case winapp2::ExcludeKind::Registry:
        break;
    }
    return u"REG|";
}

// Until detection is done every detected flag is false, so the entry is shown as still being
// detected instead of as not applying.
std::string AppliesText(const Winapp2Catalog& catalog, std::size_t entry) {
    if (!catalog.detectionDone) {
        return "正在检测";
    }
    return catalog.detected[entry] ? "是" : "否";
}

} // namespace

std::string PackageRuleContents(const CleanerCore& core, const std::string& name) {
    // A password-locked rule shows only the fixed locked text and never its script.
    return core.HasLoadPassword(name) ? kLockedRuleContents : core.ReadRuleScript(name);
}

std::string Winapp2EntryContents(const Winapp2Catalog& catalog, std::size_t entry,
                                 winapp2::FolderSource& folders) {
    const winapp2::Entry& shown = catalog.library.entries[entry];
    std::string text = ToGbk(shown.name) + kLineEnd;
    text += "类别：" + Winapp2CategoryText(shown.category) + kLineEnd;
    text += "本机适用：" + AppliesText(catalog, entry) + kLineEnd;
    if (!shown.warning.empty()) {
        text += "警告：" + ToGbk(shown.warning) + kLineEnd;
    }
    for (const winapp2::FileKey& key : shown.fileKeys) {
        // Each folder the path expands to gives a line of the form label=folder|masks, followed by
        // the flag text, such as |RECURSE, when the key has a flag.
        AddPathLines(text, key.label, u"", key.path, u"|" + Joined(key.masks) + FlagText(key.flag), folders);
    }
    // These reaches stay empty until detection has run, so no personal-file lines appear before
    // then.
    for (const winapp2::PersonalReach& reach : catalog.PersonalReachesOf(entry)) {
        text += "可能涉及个人文件：" + reach.key->label + "=" + ToGbk(reach.folder) +
                "（保护个人文件时，其中的个人文件会保留）" + kLineEnd;
    }
    for (const winapp2::RegKey& key : shown.regKeys) {
        // Registry keys are shown in their short form without variable expansion; the value name
        // is added after "|" only when the key has one.
        text += key.label + "=" + ToGbk(winapp2::ShortText(key.key)) +
                (key.valueName ? "|" + ToGbk(*key.valueName) : std::string()) + kLineEnd;
    }
    for (const winapp2::ExcludeKey& key : shown.excludeKeys) {
        if (key.kind == winapp2::ExcludeKind::Registry) {
            // A registry exclusion with no key is shown as just "REG|".
            text += key.label + "=REG|" + (key.key ? ToGbk(winapp2::ShortText(*key.key)) : std::string()) +
                    kLineEnd;
        } else {
            // A file or path exclusion puts its kind before the folder and its names after it, for
            // example PATH|folder|*.tmp.
            const std::u16string names = key.names.empty() ? u"" : u"|" + Joined(key.names);
            AddPathLines(text, key.label, ExcludeKind(key.kind), key.folder, names, folders);
        }
    }
    return text;
}

} // namespace zc
