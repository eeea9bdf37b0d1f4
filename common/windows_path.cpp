#include "common/windows_path.h"

#include "common/folded_names.h"
#include "common/gbk_text.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace zc {
namespace {

using Characters = std::vector<std::string>;

bool IsSeparator(const std::string& character) {
    return character == "\\" || character == "/";
}

bool IsDriveLetter(const std::string& character) {
    return character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80 &&
           std::isalpha(static_cast<unsigned char>(character[0]));
}

// Compared without regard to ASCII case.
bool StartsWithText(const Characters& characters, size_t at, const char* text) {
    for (const char* c = text; *c; ++c, ++at) {
        if (at >= characters.size() || FoldCase(characters[at]) != std::string(1, *c)) {
            return false;
        }
    }
    return true;
}

// The parts between separators from position at on; trailing separator noted.
Characters PartsFrom(const Characters& characters, size_t at, bool& endsInSeparator) {
    Characters parts;
    std::string part;
    bool inPart = false;
    for (; at < characters.size(); ++at) {
        if (IsSeparator(characters[at])) {
            if (inPart) {
                parts.push_back(part);
            }
            part.clear();
            inPart = false;
        } else {
            part += characters[at];
            inPart = true;
        }
    }
    endsInSeparator = !inPart;
    if (inPart) {
        parts.push_back(part);
    }
    return parts;
}

bool HasWildcard(const std::string& part) {
    for (const std::string& character : GbkCharacters(part)) {
        if (character == "*" || character == "?") {
            return true;
        }
    }
    return false;
}

// A part followed by a separator loses one final "." ("a.\b" is "a\b"); the
// last part loses its final dots and blanks, or only its blanks when it holds
// a wildcard.
std::string Trimmed(const std::string& part, bool separatorFollows) {
    Characters characters = GbkCharacters(part);
    if (separatorFollows) {
        if (characters.size() >= 2 && characters.back() == "." && characters[characters.size() - 2] != ".") {
            characters.pop_back();
        }
    } else {
        const bool wildcard = HasWildcard(part);
        while (!characters.empty() && (characters.back() == " " || (characters.back() == "." && !wildcard))) {
            characters.pop_back();
        }
    }
    std::string text;
    for (const std::string& character : characters) {
        text += character;
    }
    return text;
}

// Applies "." and ".." and trims each part.
Characters Resolved(const Characters& parts, bool endsInSeparator) {
    Characters resolved;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == ".") {
            continue;
        }
        if (parts[i] == "..") {
            if (!resolved.empty()) {
                resolved.pop_back();
            }
            continue;
        }
        const std::string part = Trimmed(parts[i], i + 1 < parts.size() || endsInSeparator);
        if (!part.empty()) {
            resolved.push_back(part);
        }
    }
    return resolved;
}

// A control character or one of < > : " |, which no file name holds, or a
// lead byte before a byte that cannot follow it, which the conversion to
// UTF-16 would read differently from this text ("\x81/" holds a separator).
bool HoldsForbiddenCharacter(const std::string& part) {
    for (const std::string& character : GbkCharacters(part)) {
        const unsigned char last = static_cast<unsigned char>(character.back());
        if (character.size() == 2
                ? last < 0x40 || last == 0x7F || last == 0xFF
                : last < 0x20 || std::string("<>:\"|").find(character[0]) != std::string::npos) {
            return true;
        }
    }
    return false;
}

WindowsPath Unqualified(PathForm form, const std::string& text) {
    WindowsPath path;
    path.form = form;
    path.text = text;
    return path;
}

WindowsPath Qualified(PathForm form, std::string root, const Characters& parts, bool endsInSeparator,
                      const std::string& text) {
    // Windows would apply ".." before it looks at the names, but a path with
    // such a name anywhere is no path a rule means.
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (HoldsForbiddenCharacter(parts[i]) || (!last && HasWildcard(parts[i]))) {
            return Unqualified(PathForm::Device, text);
        }
    }
    const Characters resolved = Resolved(parts, endsInSeparator);
    // A last name that keeps final dots or blanks only because a separator
    // followed it, as in "C:\a \", "C:\.. \" (the root, read again) or
    // "C:\a. .\x\.." (where ".." makes "a. " the last name): Windows drops
    // them from a last name, so the text would name something else.
    if (!resolved.empty() && Trimmed(resolved.back(), false) != resolved.back()) {
        return Unqualified(PathForm::Device, text);
    }
    WindowsPath path;
    path.form = form;
    path.partsBelowRoot = static_cast<int>(resolved.size());
    path.endsInSeparator = endsInSeparator;
    path.text = std::move(root);
    for (size_t i = 0; i < resolved.size(); ++i) {
        if (i > 0 || form == PathForm::Share) {
            path.text += "\\";
        }
        path.text += resolved[i];
    }
    return path;
}

// "server\share\rest" from position at, just after the leading separators.
WindowsPath ShareFrom(const Characters& characters, size_t at, const std::string& text) {
    bool endsInSeparator = false;
    const Characters names = PartsFrom(characters, at, endsInSeparator);
    const auto isDots = [](const std::string& name) { return name == "." || name == ".."; };
    if (names.size() < 2 || isDots(names[0]) || isDots(names[1])) {
        return Unqualified(PathForm::Device, text);
    }
    // A server or share name with a wildcard is no name; "\\?\UNC\x" read as
    // the share "UNC" of a server "?" would be read back as the server "x".
    const auto badName = [](const std::string& name) {
        return HoldsForbiddenCharacter(name) || HasWildcard(name);
    };
    if (badName(names[0]) || badName(names[1])) {
        return Unqualified(PathForm::Device, text);
    }
    return Qualified(PathForm::Share, "\\\\" + names[0] + "\\" + names[1],
                     Characters(names.begin() + 2, names.end()), endsInSeparator, text);
}

WindowsPath DriveFrom(const Characters& characters, size_t at, const std::string& text) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(characters[at][0])));
    bool endsInSeparator = false;
    const Characters parts = PartsFrom(characters, at + 2, endsInSeparator);
    return Qualified(PathForm::Drive, std::string(1, letter) + ":\\", parts, endsInSeparator, text);
}

// Windows takes what follows "\\?\" literally: such a path counts only when
// reading it changes nothing but the drive letter's case and a final
// separator, so that it names what it would name without the prefix.
WindowsPath Literally(const WindowsPath& read, std::string literal, const std::string& text) {
    if (read.endsInSeparator && !read.IsVolumeRoot()) {
        literal.pop_back();
    }
    if (read.form == PathForm::Drive) {
        literal[0] = read.text[0];
    }
    return read.form != PathForm::Device && literal == read.text ? read : Unqualified(PathForm::Device, text);
}

} // namespace

WindowsPath ReadWindowsPath(const std::string& text) {
    const Characters characters = GbkCharacters(text);
    if (characters.empty()) {
        return Unqualified(PathForm::Empty, text);
    }
    const bool twoSeparators =
        characters.size() >= 2 && IsSeparator(characters[0]) && IsSeparator(characters[1]);
    if (twoSeparators && characters.size() >= 4 && (characters[2] == "?" || characters[2] == ".") &&
        IsSeparator(characters[3])) {
        if (characters[2] == "?" && StartsWithText(characters, 4, "UNC") && characters.size() > 7 &&
            IsSeparator(characters[7])) {
            return Literally(ShareFrom(characters, 8, text), "\\\\" + text.substr(8), text);
        }
        if (characters[2] == "?" && characters.size() >= 7 && IsDriveLetter(characters[4]) &&
            characters[5] == ":" && IsSeparator(characters[6])) {
            return Literally(DriveFrom(characters, 4, text), text.substr(4), text);
        }
        return Unqualified(PathForm::Device, text);
    }
    if (twoSeparators) {
        return ShareFrom(characters, 2, text);
    }
    if (IsSeparator(characters[0])) {
        return Unqualified(PathForm::RootRelative, text);
    }
    if (characters.size() >= 2 && IsDriveLetter(characters[0]) && characters[1] == ":") {
        return characters.size() >= 3 && IsSeparator(characters[2])
                   ? DriveFrom(characters, 0, text)
                   : Unqualified(PathForm::DriveRelative, text);
    }
    return Unqualified(PathForm::Relative, text);
}

namespace {

// Each character outside ASCII of a UTF-16 path stands in the GBK reading as
// a double-byte character of its own, numbered in order, whose bytes are
// all outside ASCII too: the reading keeps, drops or moves it but never
// changes it, so the number leads back to the character.
constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kFirstTrail = 0x80;
constexpr unsigned kTrails = 0xFF - kFirstTrail;
constexpr std::size_t kStandIns = (0xFF - kFirstLead) * kTrails;

} // namespace

WideWindowsPath ReadWindowsPath(const std::u16string& path) {
    std::string standIns;
    std::u16string carried;
    for (const char16_t unit : path) {
        if (unit < 0x80) {
            standIns.push_back(static_cast<char>(unit));
            continue;
        }
        if (carried.size() == kStandIns) {
            return {PathForm::Device, path};
        }
        standIns.push_back(static_cast<char>(kFirstLead + carried.size() / kTrails));
        standIns.push_back(static_cast<char>(kFirstTrail + carried.size() % kTrails));
        carried.push_back(unit);
    }
    const WindowsPath read = ReadWindowsPath(standIns);
    WideWindowsPath wide{read.form, path, read.partsBelowRoot, read.endsInSeparator};
    if (!read.IsFullyQualified()) {
        return wide;
    }
    wide.text.clear();
    for (std::size_t at = 0; at < read.text.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(read.text[at]);
        if (byte < 0x80) {
            wide.text.push_back(byte);
        } else {
            const unsigned char trail = static_cast<unsigned char>(read.text[++at]);
            wide.text.push_back(carried[(byte - kFirstLead) * kTrails + (trail - kFirstTrail)]);
        }
    }
    return wide;
}

bool IsResolvedDrivePath(const std::string& path) {
    if (path.size() < 3 || path[0] < 'A' || path[0] > 'Z' || path[1] != ':' || path[2] != '\\') {
        return false;
    }
    size_t partStart = 3;
    bool wildcard = false;
    for (size_t at = 3; at <= path.size(); ++at) {
        const unsigned char byte = at < path.size() ? static_cast<unsigned char>(path[at]) : '\\';
        if (IsGbkLeadByte(byte)) {
            const unsigned char trail = at + 1 < path.size() ? static_cast<unsigned char>(path[at + 1]) : 0;
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
                return false;
            }
            ++at;
            continue;
        }
        if (byte != '\\') {
            if (byte < 0x20 || std::strchr("<>:\"|/", byte) != nullptr) {
                return false;
            }
            wildcard = wildcard || byte == '*' || byte == '?';
            continue;
        }
        const std::string_view part(path.data() + partStart, at - partStart);
        const bool finalSeparator = at == path.size() - 1;
        if ((part.empty() && !(at == path.size() && partStart == 3)) || part == "." || part == ".." ||
            (!part.empty() && (part.back() == '.' || part.back() == ' '))) {
            return false;
        }
        if (finalSeparator) {
            return true;
        }
        if (wildcard && at < path.size()) {
            return false;
        }
        partStart = at + 1;
    }
    return true;
}

} // namespace zc
