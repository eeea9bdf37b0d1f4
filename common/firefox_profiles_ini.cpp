/*
 * Parses profiles.ini line by line, gathering each [ProfileN] section's keys into a Section. The
 * section becomes an entry when the next header or the end of the text closes it. Lines outside
 * profile sections, lines without "=", and keys other than Name, Path, IsRelative and Default are
 * ignored. Key names match without regard to ASCII case; values are trimmed and kept as written.
 */
#include "common/firefox_profiles_ini.h"

#include "common/utf8_text.h"

#include <algorithm>

namespace zc {
namespace {

struct Section {
    std::string name;
    std::string path;
    bool relative = false;
    bool isDefault = false;
    bool hasPath = false;
};

// Trims spaces, tabs and carriage returns from both ends, so CRLF line ends leave no "\r"; an
// all-blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    return first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// True for "Profile" followed by one or more digits, in any letter case. "Profile0" and
// "profile12" pass; "Profile" alone and "ProfileX" do not.
bool IsProfileSection(std::string_view name) {
    constexpr std::string_view kProfile = "Profile";
    return name.size() > kProfile.size() && EqualsIgnoringCase(name.substr(0, kProfile.size()), kProfile) &&
           name.substr(kProfile.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// Example: root "C:\R" with relative Path "Profiles/a.default" gives "C:\R\Profiles\a.default".
// The "\" is added only when root lacks one, and an empty root leaves the path bare.
std::u16string FolderOf(const Section& section, const std::u16string& root) {
    std::u16string path = Utf8ToUtf16(section.path);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    if (!section.relative) {
        return path;
    }
    std::u16string folder = root;
    if (!folder.empty() && folder.back() != u'\\') {
        folder += u'\\';
    }
    return folder + path;
}

} // namespace

std::vector<FirefoxProfileEntry> ParseFirefoxProfilesIni(std::string_view fileText,
                                                         const std::u16string& root) {
    // A leading UTF-8 byte order mark is dropped so that a first header line still starts with
    // "[".
    if (fileText.substr(0, 3) == "\xEF\xBB\xBF") {
        fileText.remove_prefix(3);
    }
    std::vector<FirefoxProfileEntry> profiles;
    Section section;
    bool inProfile = false; // the lines belong to a [ProfileN] section
    // Emits the section only when it was a profile section with a non-empty Path, then resets for
    // the next one; a repeated key keeps its last value.
    const auto finish = [&]() {
        if (inProfile && section.hasPath && !section.path.empty()) {
            profiles.push_back({section.name, FolderOf(section, root), section.isDefault});
        }
        section = Section();
        inProfile = false;
    };
    // Looping while at <= size makes a last line without a trailing newline count; after it, at is
    // size + 1 and the loop ends.
    for (std::size_t at = 0; at <= fileText.size();) {
        const std::size_t end = std::min(fileText.find('\n', at), fileText.size());
        const std::string_view line = Trimmed(fileText.substr(at, end - at));
        at = end + 1;
        if (!line.empty() && line.front() == '[') {
            finish();
            const std::size_t close = line.find(']');
            // A header without "]" or with another name sets inProfile false, so keys are ignored
            // until the next header.
            inProfile = close != std::string_view::npos && IsProfileSection(line.substr(1, close - 1));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inProfile || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (EqualsIgnoringCase(key, "Name")) {
            section.name = std::string(value);
        } else if (EqualsIgnoringCase(key, "Path")) {
            section.path = std::string(value);
            section.hasPath = true;
        } else if (EqualsIgnoringCase(key, "IsRelative")) {
            section.relative = value == "1";
        } else if (EqualsIgnoringCase(key, "Default")) {
            section.isDefault = value == "1";
        }
    }
    // Closes the last section, which no header follows.
    finish();
    return profiles;
}

} // namespace zc
