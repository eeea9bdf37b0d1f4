#include "common/keep_list.h"

#include "common/windows_path.h"
#include "common/winapp2/text16.h"

#include <algorithm>

namespace zc {
namespace {

constexpr std::u16string_view kUncPrefix = u"\\\\?\\UNC\\";
constexpr std::u16string_view kExactPrefix = u"\\\\?\\";

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// A "%name%" that expansion left: the machine does not know it.
bool HoldsVariable(std::u16string_view text) {
    const std::size_t open = text.find(u'%');
    return open != std::u16string_view::npos && text.find(u'%', open + 2) != std::u16string_view::npos;
}

std::vector<std::u16string> SplitAtSemicolons(std::u16string_view text) {
    std::vector<std::u16string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(u';', at), text.size());
        parts.emplace_back(text.substr(at, end - at));
        if (end == text.size()) {
            return parts;
        }
        at = end + 1;
    }
}

KeepProblem ProblemOf(PathForm form) {
    switch (form) {
    case PathForm::Drive:
    case PathForm::Share:
        return KeepProblem::None;
    case PathForm::Relative:
    case PathForm::RootRelative:
    case PathForm::DriveRelative:
        return KeepProblem::Relative;
    case PathForm::Empty:
    case PathForm::Device:
        break;
    }
    return KeepProblem::Malformed;
}

KeepEntryRead ReadPlace(const std::u16string& path, KeepEntry entry) {
    const WideWindowsPath read = ReadWindowsPath(path);
    const KeepProblem problem = ProblemOf(read.form);
    if (problem != KeepProblem::None) {
        return {problem, {}};
    }
    entry.path = read.text;
    return {KeepProblem::None, std::move(entry)};
}

} // namespace

KeepEntryRead ReadKeepEntry(std::u16string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; })) {
        return {KeepProblem::Empty, {}};
    }
    if (HoldsVariable(text)) {
        return {KeepProblem::UnknownVariable, {}};
    }
    if (const std::optional<winapp2::RegistryPath> key = winapp2::ParseRegistryPath(text)) {
        return {KeepProblem::None, {KeepEntry::Kind::RegistryKey, {}, {}, key}};
    }
    std::vector<std::u16string> parts = SplitAtSemicolons(text);
    const std::u16string first = parts.front();
    parts.erase(parts.begin());
    parts.erase(std::remove(parts.begin(), parts.end(), std::u16string()), parts.end());
    if (std::any_of(parts.begin(), parts.end(), [](const std::u16string& mask) {
            return std::any_of(mask.begin(), mask.end(), IsSeparator);
        })) {
        return {KeepProblem::MaskWithPath, {}};
    }
    const auto lastSeparator = std::find_if(first.rbegin(), first.rend(), IsSeparator);
    const std::u16string last(lastSeparator.base(), first.end());
    const bool hasWildcard = last.find_first_of(u"*?") != std::u16string::npos;
    if (!hasWildcard && parts.empty()) {
        return ReadPlace(first, {KeepEntry::Kind::Path, {}, {}, std::nullopt});
    }
    if (lastSeparator == first.rend()) {
        return {KeepProblem::Relative, {}};
    }
    if (last.empty()) {
        return {KeepProblem::Malformed, {}};
    }
    parts.insert(parts.begin(), last);
    return ReadPlace(std::u16string(first.begin(), lastSeparator.base()),
                     {KeepEntry::Kind::Masked, {}, std::move(parts), std::nullopt});
}

std::u16string ComparablePath(std::u16string_view path) {
    std::u16string plain;
    if (path.substr(0, kUncPrefix.size()) == kUncPrefix) {
        plain = u"\\\\";
        plain += path.substr(kUncPrefix.size());
    } else if (path.substr(0, kExactPrefix.size()) == kExactPrefix) {
        plain = path.substr(kExactPrefix.size());
    } else {
        plain = path;
    }
    std::u16string folded = winapp2::FoldCase(plain);
    while (!folded.empty() && folded.back() == u'\\') {
        folded.pop_back();
    }
    return folded;
}

std::u16string_view KeepList::Stored(std::u16string text) {
    storage_.push_back(std::move(text));
    return storage_.back();
}

void KeepList::Add(const KeepEntry& entry) {
    if (entry.kind == KeepEntry::Kind::RegistryKey) {
        keys_.push_back(*entry.key);
        return;
    }
    places_.push_back(entry);
    AddPlace(entry, entry.path);
}

void KeepList::AddPlace(const KeepEntry& entry, const std::u16string& path) {
    if (entry.kind == KeepEntry::Kind::Path) {
        whole_.insert(Stored(ComparablePath(path)));
        return;
    }
    std::vector<FileMask>& masks = masked_[Stored(ComparablePath(path))];
    for (const std::u16string& mask : entry.masks) {
        masks.emplace_back(mask);
    }
}

void KeepList::AddFinalPaths(FileTree& tree) {
    for (const KeepEntry& entry : places_) {
        const std::optional<FileTree::Opened> opened = tree.Open(entry.path, true);
        if (!opened) {
            continue;
        }
        if (opened->handle != 0) {
            tree.Close(opened->handle);
        }
        if (!opened->exactPath.empty() && ComparablePath(opened->exactPath) != ComparablePath(entry.path)) {
            AddPlace(entry, opened->exactPath);
        }
    }
}

bool KeepList::KeepsFile(std::u16string_view path, const FileName& name) const {
    if (whole_.empty() && masked_.empty()) {
        return false;
    }
    const std::u16string folded = ComparablePath(path);
    const std::u16string_view view(folded);
    for (std::size_t at = view.find(u'\\', 2); at != std::u16string_view::npos;
         at = view.find(u'\\', at + 1)) {
        const std::u16string_view folder = view.substr(0, at);
        if (whole_.count(folder) != 0) {
            return true;
        }
        const auto masked = masked_.find(folder);
        if (masked != masked_.end() &&
            std::any_of(masked->second.begin(), masked->second.end(),
                        [&name](const FileMask& mask) { return mask.Matches(name); })) {
            return true;
        }
    }
    return whole_.count(view) != 0;
}

bool KeepList::KeepsFolder(std::u16string_view path) const {
    if (whole_.empty()) {
        return false;
    }
    const std::u16string folded = ComparablePath(path);
    const std::u16string_view view(folded);
    for (std::size_t at = view.find(u'\\', 2); at != std::u16string_view::npos;
         at = view.find(u'\\', at + 1)) {
        if (whole_.count(view.substr(0, at)) != 0) {
            return true;
        }
    }
    return whole_.count(view) != 0;
}

} // namespace zc
