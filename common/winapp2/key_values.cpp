/*
 * Parses the values of DetectOS, FileKey, RegKey and ExcludeKey. Each parser splits the value at
 * "|" (RegKey only at the first one), checks the fields in a fixed order and returns the first
 * Problem it finds. Fields already stored in the key before a failure stay there, and the caller
 * skips that key. Folder paths are refused when empty or when they hold a "." or ".." part, and
 * masks are refused when they hold a separator. IsWithinVersionRange tests a running Windows
 * version against a parsed range.
 */
#include "common/winapp2/key_values.h"

#include "common/winapp2/text16.h"

#include <vector>

namespace zc::winapp2 {
namespace {

// Always returns at least one part: "" gives {""}, "a||b" gives {"a", "", "b"}, and a trailing
// separator gives a final empty part.
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::optional<int> ParseNumber(std::u16string_view text) {
    // At most six digits keeps the value below 1,000,000, so the int cannot overflow; signs,
    // spaces and any other character are refused.
    if (text.empty() || text.size() > 6) {
        return std::nullopt;
    }
    int number = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        number = number * 10 + (c - u'0');
    }
    return number;
}

std::optional<WindowsVersion> ParseVersion(std::u16string_view text) {
    const size_t dot = text.find(u'.');
    const std::optional<int> major = ParseNumber(text.substr(0, dot));
    // A version without a dot gets minor 0, so "10" reads as 10.0; "10." fails because its empty
    // minor is refused.
    const std::optional<int> minor = dot == std::u16string_view::npos ? 0 : ParseNumber(text.substr(dot + 1));
    if (!major || !minor) {
        return std::nullopt;
    }
    return WindowsVersion{*major, *minor};
}

bool IsBefore(WindowsVersion a, WindowsVersion b) {
    return a.major < b.major || (a.major == b.major && a.minor < b.minor);
}

std::optional<Problem> CheckFolder(std::u16string_view path) {
    if (path.empty()) {
        return Problem::EmptyPath;
    }
    // Both "\" and "/" count as separators here, so "a/../b" is refused just like "a\..\b".
    for (std::u16string_view part : SplitAt(path, u'\\')) {
        for (std::u16string_view piece : SplitAt(part, u'/')) {
            if (piece == u"." || piece == u"..") {
                return Problem::DotPart;
            }
        }
    }
    return std::nullopt;
}

// Masks separated by ";", the empty ones skipped.
std::optional<Problem> ParseMasks(std::u16string_view text, std::vector<std::u16string>& masks) {
    // A separator in any mask fails the whole field, even after earlier masks were added. Empty
    // masks are dropped, so "*.log;;*.tmp" gives two masks.
    for (std::u16string_view mask : SplitAt(text, u';')) {
        if (mask.find_first_of(u"\\/") != std::u16string_view::npos) {
            return Problem::MaskWithSeparator;
        }
        if (!mask.empty()) {
            masks.emplace_back(mask);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Problem> ParseVersionRange(std::u16string_view value, VersionRange& range) {
    const std::vector<std::u16string_view> bounds = SplitAt(value, u'|');
    // More than two bounds, or a lone "|", is malformed; "6.1|" and "|10.0" each leave one side
    // open.
    if (bounds.size() > 2 || (bounds.size() == 2 && bounds[0].empty() && bounds[1].empty())) {
        return Problem::BadVersionRange;
    }
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (bounds[i].empty()) {
            continue;
        }
        const std::optional<WindowsVersion> version = ParseVersion(bounds[i]);
        if (!version) {
            return Problem::BadVersionRange;
        }
        (i == 0 ? range.lowest : range.highest) = version;
    }
    // Example: "6.1" gives lowest = highest = 6.1. By contrast "6.1|" leaves highest empty and so
    // admits every later version.
    if (bounds.size() == 1) {
        range.highest = range.lowest; // a bare version: exactly that one
    }
    return std::nullopt;
}

// Bounds are inclusive: "6.1|10.0" admits 6.1 and 10.0 themselves, and a missing bound leaves that
// side open.
bool IsWithinVersionRange(const VersionRange& range, WindowsVersion version) {
    return range.wellFormed && !(range.lowest && IsBefore(version, *range.lowest)) &&
           !(range.highest && IsBefore(*range.highest, version));
}

std::optional<Problem> ParseFileKey(std::u16string_view value, FileKey& key) {
    const std::vector<std::u16string_view> fields = SplitAt(value, u'|');
    // fields[0] always exists, because SplitAt never returns an empty list.
    if (fields.size() > 3) {
        return Problem::ExtraFields;
    }
    if (const std::optional<Problem> problem = CheckFolder(fields[0])) {
        return problem;
    }
    // The path is stored before the masks are checked, so a key that fails later still carries it.
    key.path = fields[0];
    if (fields.size() < 2) {
        return Problem::MissingMasks;
    }
    if (const std::optional<Problem> problem = ParseMasks(fields[1], key.masks)) {
        return problem;
    }
    // A mask field made only of ";" leaves no mask and counts as missing.
    if (key.masks.empty()) {
        return Problem::MissingMasks;
    }
    if (fields.size() == 3) {
        // The flag is compared without case, so "recurse" is accepted too.
        if (EqualsIgnoringCase(fields[2], u"RECURSE")) {
            key.flag = FileKeyFlag::Recurse;
        } else if (EqualsIgnoringCase(fields[2], u"REMOVESELF")) {
            key.flag = FileKeyFlag::RemoveSelf;
        } else {
            return Problem::UnknownFlag;
        }
    }
    return std::nullopt;
}

std::optional<Problem> ParseRegKey(std::u16string_view value, RegKey& key) {
    // A value name may hold "|" itself: only the first one separates.
    const size_t bar = value.find(u'|');
    // With no "|" in the value, bar is npos and substr takes the whole value as the key.
    const std::optional<RegistryPath> path = ParseRegistryPath(value.substr(0, bar));
    if (!path) {
        return Problem::UnknownRoot;
    }
    key.key = *path;
    if (bar != std::u16string_view::npos) {
        // Example: "HKCU\Software\Foo|" ends right at the bar, so its value name would be empty.
        if (bar + 1 == value.size()) {
            return Problem::EmptyValueName;
        }
        key.valueName = std::u16string(value.substr(bar + 1));
    }
    return std::nullopt;
}

std::optional<Problem> ParseExcludeKey(std::u16string_view value, ExcludeKey& key) {
    const size_t bar = value.find(u'|');
    const std::u16string_view kind = value.substr(0, bar);
    // The kind is compared without case. REG takes everything after the first "|" as its key
    // without splitting further.
    const std::u16string_view rest = bar == std::u16string_view::npos ? u"" : value.substr(bar + 1);
    if (EqualsIgnoringCase(kind, u"REG")) {
        key.kind = ExcludeKind::Registry;
        key.key = ParseRegistryPath(rest);
        return key.key ? std::nullopt : std::optional<Problem>(Problem::UnknownRoot);
    }
    // For FILE and PATH, fields[0] is the folder and any second field is the name or the masks.
    const std::vector<std::u16string_view> fields = SplitAt(rest, u'|');
    if (EqualsIgnoringCase(kind, u"FILE")) {
        key.kind = ExcludeKind::File;
        if (fields.size() > 2) {
            return Problem::ExtraFields;
        }
        // Example: "FILE|%AppData%\App" has one field and "FILE|%AppData%\App|" has an empty name;
        // both report the name as missing.
        if (fields.size() < 2 || fields[1].empty()) {
            return Problem::MissingExcludeName;
        }
        if (fields[1].find_first_of(u"\\/") != std::u16string_view::npos) {
            return Problem::MaskWithSeparator;
        }
        key.names.emplace_back(fields[1]);
    } else if (EqualsIgnoringCase(kind, u"PATH")) {
        key.kind = ExcludeKind::Path;
        if (fields.size() > 2) {
            return Problem::ExtraFields;
        }
        // PATH without a mask field leaves names empty, which excludes every file in and below the
        // folder.
        if (fields.size() == 2) {
            if (const std::optional<Problem> problem = ParseMasks(fields[1], key.names)) {
                return problem;
            }
        }
    } else {
        return Problem::UnknownExcludeKind;
    }
    // The folder is stored before it is checked, so a key that fails here still carries its
    // folder.
    key.folder = fields[0];
    return CheckFolder(fields[0]);
}

} // namespace zc::winapp2
