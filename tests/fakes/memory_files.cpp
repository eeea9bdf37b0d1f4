#include "tests/fakes/memory_files.h"

#include "tests/fakes/memory_nodes.h"

#include "common/file_mask.h"
#include "common/gbk_text.h"
#include "common/folded_names.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zc::testing {

using Kind = Removal::Kind;

namespace {

constexpr int kMostLinksOnOnePath = 63;

struct ParsedPath {
    char drive = 0;
    std::vector<std::string> parts;
    bool endsInSeparator = false;
};

bool IsSeparator(const std::string& character) {
    return character == "\\" || character == "/";
}

bool IsWildcard(const std::string& character) {
    return character == "*" || character == "?";
}

bool IsForbidden(const std::string& character) {
    if (character.size() == 2) {
        const unsigned char trail = static_cast<unsigned char>(character[1]);
        return trail < 0x40 || trail == 0x7F || trail == 0xFF;
    }
    // A lead byte stands alone only where the text ends in a cut character.
    const unsigned char byte = static_cast<unsigned char>(character[0]);
    return byte < 0x20 || IsGbkLeadByte(byte) ||
           std::string("<>:\"|").find(character[0]) != std::string::npos;
}

bool IsDriveLetter(const std::string& character) {
    return character.size() == 1 && std::isalpha(static_cast<unsigned char>(character[0])) &&
           static_cast<unsigned char>(character[0]) < 0x80;
}

bool IsAbsolute(const std::vector<std::string>& characters) {
    return characters.size() >= 3 && IsDriveLetter(characters[0]) && characters[1] == ":" &&
           IsSeparator(characters[2]);
}

std::string Joined(const std::vector<std::string>& characters) {
    std::string text;
    for (const std::string& character : characters) {
        text += character;
    }
    return text;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    const bool parentIsDriveRoot = parent.size() == 3;
    return parentIsDriveRoot ? parent + name : parent + "\\" + name;
}

std::string CanonicalText(const ParsedPath& path) {
    std::string text = std::string(1, path.drive) + ":\\";
    for (const std::string& part : path.parts) {
        text = JoinPath(text, part);
    }
    return text;
}

// Applies one part of a path to parts; false when the part is not allowed.
bool AddPart(std::vector<std::string> part, bool separatorFollows, bool mayHoldWildcards,
             std::vector<std::string>& parts) {
    const bool hasWildcard = std::any_of(part.begin(), part.end(), IsWildcard);
    if (hasWildcard && (separatorFollows || !mayHoldWildcards)) {
        return false;
    }
    const std::string text = Joined(part);
    if (text.empty() || text == ".") {
        return true;
    }
    if (text == "..") {
        if (!parts.empty()) {
            parts.pop_back();
        }
        return true;
    }
    if (separatorFollows) {
        if (part.size() >= 2 && part.back() == "." && part[part.size() - 2] != ".") {
            part.pop_back();
        }
    } else {
        while (!part.empty() && (part.back() == " " || (part.back() == "." && !hasWildcard))) {
            part.pop_back();
        }
    }
    if (!part.empty()) {
        parts.push_back(Joined(part));
    }
    return true;
}

// What follows "\\?\" names a path as it stands: "X:\" and parts that need no
// resolving (no "/", no empty, "." or ".." part, none ending in a dot or a
// blank), a final separator allowed. Nothing else is supported.
std::optional<std::string> WithoutLiteralPrefix(const std::string& text) {
    const std::string rest = text.substr(4);
    const std::vector<std::string> characters = GbkCharacters(rest);
    if (!IsAbsolute(characters) || std::find(characters.begin(), characters.end(), "/") != characters.end()) {
        return std::nullopt;
    }
    std::vector<std::string> part;
    for (size_t at = 3; at <= characters.size(); ++at) {
        if (at < characters.size() && characters[at] != "\\") {
            part.push_back(characters[at]);
            continue;
        }
        // Nothing after the root or after a final separator.
        const bool endsHere = at == characters.size() && (at == 3 || characters[at - 1] == "\\");
        if (!endsHere && (part.empty() || Joined(part) == "." || Joined(part) == ".." || part.back() == "." ||
                          part.back() == " ")) {
            return std::nullopt;
        }
        part.clear();
    }
    return rest;
}

std::optional<ParsedPath> ParsePath(const std::string& givenText, const std::string& currentDirectory,
                                    bool lastMayHoldWildcards) {
    std::string text = givenText;
    if (text.compare(0, 4, "\\\\?\\") == 0) {
        const std::optional<std::string> rest = WithoutLiteralPrefix(text);
        if (!rest) {
            return std::nullopt;
        }
        text = *rest;
    }
    const std::vector<std::string> characters = GbkCharacters(text);
    if (characters.empty()) {
        return std::nullopt;
    }
    ParsedPath path;
    size_t at = 0;
    if (IsAbsolute(characters)) {
        path.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(characters[0][0])));
        at = 2;
    } else if (characters.size() >= 2 && characters[1] == ":") {
        return std::nullopt; // drive-relative or malformed
    } else {
        const std::optional<ParsedPath> current = ParsePath(currentDirectory, "", false);
        if (!current ||
            (IsSeparator(characters[0]) && characters.size() >= 2 && IsSeparator(characters[1]))) {
            return std::nullopt; // UNC and device paths
        }
        path.drive = current->drive;
        if (!IsSeparator(characters[0])) {
            path.parts = current->parts;
        }
    }
    std::vector<std::string> part;
    for (; at < characters.size(); ++at) {
        if (IsSeparator(characters[at])) {
            if (!AddPart(part, true, lastMayHoldWildcards, path.parts)) {
                return std::nullopt;
            }
            part.clear();
        } else if (IsForbidden(characters[at])) {
            return std::nullopt;
        } else {
            part.push_back(characters[at]);
        }
    }
    if (!AddPart(part, false, lastMayHoldWildcards, path.parts)) {
        return std::nullopt;
    }
    path.endsInSeparator = IsSeparator(characters.back());
    return path;
}

bool IsValidShortName(const std::string& name) {
    const std::vector<std::string> characters = GbkCharacters(name);
    const auto dot = std::find(characters.begin(), characters.end(), ".");
    const size_t baseBytes = Joined({characters.begin(), dot}).size();
    const size_t extensionBytes = dot == characters.end() ? 0 : Joined({dot + 1, characters.end()}).size();
    return baseBytes >= 1 && baseBytes <= 8 && extensionBytes <= 3 &&
           std::count(characters.begin(), characters.end(), ".") <= 1 &&
           std::none_of(characters.begin(), characters.end(), [](const std::string& character) {
               return character.size() == 1 && std::string(" +,;=[]").find(character[0]) != std::string::npos;
           });
}

// Upper case, without blanks and dots, "+,;=[]" as "_", at most maxBytes
// bytes and never half a double-byte character.
std::string ShortNamePart(const std::string& text, size_t maxBytes) {
    std::string part;
    for (const std::string& character : GbkCharacters(FoldCase(text))) {
        if (character == " " || character == ".") {
            continue;
        }
        const bool replaced =
            character.size() == 1 && std::string("+,;=[]").find(character[0]) != std::string::npos;
        if (part.size() + character.size() > maxBytes) {
            break;
        }
        part += replaced ? "_" : character;
    }
    return part;
}

DirectoryEntry EntryOf(const std::string& name, Kind kind) {
    return {name, kind != Kind::File, kind == Kind::Link};
}

} // namespace

// The short name Windows gives a name that is no valid 8.3 name: six
// characters of the name, "~" and the first free number, and three of the
// extension ("report.docx" is "REPORT~1.DOC").
std::string MemoryFiles::ShortNameAmong(const Node& directory, const std::string& name) {
    if (IsValidShortName(name)) {
        return "";
    }
    const size_t lastDot = name.rfind('.');
    std::string base = ShortNamePart(name.substr(0, lastDot), 6);
    std::string extension = lastDot == std::string::npos ? "" : ShortNamePart(name.substr(lastDot + 1), 3);
    if (base.empty()) { // ".hidden" is "HIDDEN~1"
        base = ShortNamePart(name, 6);
        extension.clear();
    }
    for (int number = 1;; ++number) {
        const std::string candidate =
            base + "~" + std::to_string(number) + (extension.empty() ? "" : "." + extension);
        if (!directory.Child(candidate)) {
            return candidate;
        }
    }
}

MemoryFiles::MemoryFiles() = default;
// Takes the tree apart without recursion: it may be deeper than any stack.
MemoryFiles::~MemoryFiles() {
    std::vector<std::unique_ptr<Node>> pending = std::move(drives_);
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children) {
            pending.push_back(std::move(child));
        }
    }
}

MemoryFiles::Node* MemoryFiles::Drive(char letter, bool create) {
    const std::string name = std::string(1, letter) + ":";
    for (const auto& drive : drives_) {
        if (drive->name == name) {
            return drive.get();
        }
    }
    if (!create) {
        return nullptr;
    }
    drives_.push_back(std::make_unique<Node>());
    drives_.back()->name = name;
    drives_.back()->number = ++lastNumber_;
    return drives_.back().get();
}

MemoryFiles::Node* MemoryFiles::Walk(char drive, const std::vector<std::string>& parts, size_t depth,
                                     bool create, std::string& canonical, std::vector<std::string>& links,
                                     int& hops) {
    Node* directory = Drive(drive, create);
    canonical = std::string(1, drive) + ":\\";
    for (size_t i = 0; directory && i < depth; ++i) {
        Node* child = directory->Child(parts[i]);
        if (!child && create) {
            child = NewChild(*directory, parts[i], Kind::Directory);
        }
        if (!child || child->kind == Kind::File) {
            return nullptr;
        }
        if (child->kind == Kind::Link) {
            if (++hops > kMostLinksOnOnePath) {
                return nullptr;
            }
            links.push_back(JoinPath(canonical, child->name));
            const std::optional<ParsedPath> target = ParsePath(child->target, "", false);
            child = Walk(target->drive, target->parts, target->parts.size(), false, canonical, links, hops);
        } else {
            canonical = JoinPath(canonical, child->name);
        }
        directory = child;
    }
    return directory;
}

bool MemoryFiles::Locate(const std::string& path, Located& found) {
    const std::optional<ParsedPath> parsed = ParsePath(path, currentDirectory_, false);
    if (!parsed || parsed->parts.empty()) {
        return false;
    }
    int hops = 0;
    std::string parentPath;
    found.parent =
        Walk(parsed->drive, parsed->parts, parsed->parts.size() - 1, false, parentPath, found.links, hops);
    found.node = found.parent ? found.parent->Child(parsed->parts.back()) : nullptr;
    if (!found.node) {
        return false;
    }
    found.canonical = JoinPath(parentPath, found.node->name);
    found.endsInSeparator = parsed->endsInSeparator;
    return true;
}

std::optional<std::string> MemoryFiles::EntryPath(const std::string& path) {
    Located found;
    return Locate(path, found) ? std::optional<std::string>(found.canonical) : std::nullopt;
}

std::optional<Resolution> MemoryFiles::ResolveDirectory(const std::string& path) {
    const std::optional<ParsedPath> parsed = ParsePath(path, currentDirectory_, false);
    if (!parsed) {
        return std::nullopt;
    }
    Resolution resolution;
    int hops = 0;
    if (!Walk(parsed->drive, parsed->parts, parsed->parts.size(), false, resolution.canonical,
              resolution.linksCrossed, hops)) {
        return std::nullopt;
    }
    return resolution;
}

MemoryFiles::Node* MemoryFiles::AddEntry(const std::string& path, Kind kind) {
    const std::optional<ParsedPath> parsed = ParsePath(path, currentDirectory_, false);
    if (!parsed || (parsed->endsInSeparator && kind != Kind::Directory)) {
        return nullptr;
    }
    if (parsed->parts.empty()) {
        return kind == Kind::Directory ? Drive(parsed->drive, true) : nullptr;
    }
    std::string canonical;
    std::vector<std::string> links;
    int hops = 0;
    Node* parent = Walk(parsed->drive, parsed->parts, parsed->parts.size() - 1, true, canonical, links, hops);
    if (!parent) {
        return nullptr;
    }
    if (Node* existing = parent->Child(parsed->parts.back())) {
        return kind == Kind::Directory && existing->kind == Kind::Directory ? existing : nullptr;
    }
    return NewChild(*parent, parsed->parts.back(), kind);
}

MemoryFiles::Node* MemoryFiles::NewChild(Node& parent, const std::string& name, Kind kind) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->name = name;
    node->shortName = ShortNameAmong(parent, name);
    node->exactName = WideOf(name);
    node->number = ++lastNumber_;
    node->parent = &parent;
    parent.children.push_back(std::move(node));
    return parent.children.back().get();
}

bool MemoryFiles::AddDirectory(const std::string& path) {
    return AddEntry(path, Kind::Directory) != nullptr;
}

bool MemoryFiles::AddFile(const std::string& path, bool readOnly, std::uint64_t size) {
    Node* file = AddEntry(path, Kind::File);
    if (file) {
        file->readOnly = readOnly;
        file->size = size;
    }
    return file != nullptr;
}

bool MemoryFiles::AddLink(const std::string& path, const std::string& targetPath) {
    const std::optional<ParsedPath> target = ParsePath(targetPath, currentDirectory_, false);
    if (!target) {
        return false;
    }
    Node* link = AddEntry(path, Kind::Link);
    if (link) {
        link->target = CanonicalText(*target);
    }
    return link != nullptr;
}

bool MemoryFiles::SetCurrentDirectory(const std::string& path) {
    const std::optional<ParsedPath> parsed = ParsePath(path, currentDirectory_, false);
    if (!parsed || !IsAbsolute(GbkCharacters(path))) {
        return false;
    }
    currentDirectory_ = CanonicalText(*parsed);
    return true;
}

std::vector<std::string> MemoryFiles::Paths() const {
    std::vector<std::string> paths;
    std::vector<std::pair<const Node*, std::string>> pending;
    for (const auto& drive : drives_) {
        pending.emplace_back(drive.get(), drive->name + "\\");
    }
    while (!pending.empty()) {
        const auto [node, path] = pending.back();
        pending.pop_back();
        paths.push_back(path);
        for (const auto& child : node->children) {
            pending.emplace_back(child.get(), JoinPath(path, child->name));
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<DirectoryEntry> MemoryFiles::ListMatches(const std::string& pattern) {
    const std::optional<ParsedPath> parsed = ParsePath(pattern, currentDirectory_, true);
    if (!parsed || parsed->endsInSeparator || parsed->parts.empty()) {
        return {};
    }
    std::string directoryPath;
    std::vector<std::string> links;
    int hops = 0;
    const Node* directory =
        Walk(parsed->drive, parsed->parts, parsed->parts.size() - 1, false, directoryPath, links, hops);
    if (!directory) {
        return {};
    }
    const std::string& last = parsed->parts.back();
    const std::vector<std::string> lastCharacters = GbkCharacters(last);
    if (std::none_of(lastCharacters.begin(), lastCharacters.end(), IsWildcard)) {
        const Node* node = directory->Child(last);
        return node ? std::vector<DirectoryEntry>{EntryOf(node->name, node->kind)}
                    : std::vector<DirectoryEntry>{};
    }
    const FileMask mask(last);
    std::vector<DirectoryEntry> entries;
    const bool isDriveRoot = directoryPath.size() == 3;
    for (const char* self : {".", ".."}) {
        if (!isDriveRoot && mask.Matches(self)) {
            entries.push_back(EntryOf(self, Kind::Directory));
        }
    }
    std::vector<const Node*> children;
    for (const auto& child : directory->children) {
        if (mask.Matches(child->name) || (!child->shortName.empty() && mask.Matches(child->shortName))) {
            children.push_back(child.get());
        }
    }
    std::sort(children.begin(), children.end(),
              [](const Node* a, const Node* b) { return FoldCase(a->name) < FoldCase(b->name); });
    for (const Node* child : children) {
        entries.push_back(EntryOf(child->name, child->kind));
    }
    return entries;
}

std::string MemoryFiles::FolderIdentity(const std::string& path) {
    const std::optional<Resolution> resolution = ResolveDirectory(path);
    return resolution ? FoldCase(resolution->canonical) : "";
}

bool MemoryFiles::AnythingMatches(const std::string& pattern) {
    return !ListMatches(pattern).empty();
}

bool MemoryFiles::IsLink(const std::string& path) {
    Located found;
    return Locate(path, found) && found.node->kind == Kind::Link;
}

bool MemoryFiles::RemoveLink(const std::string& path) {
    Located found;
    if (!Locate(path, found) || found.node->kind != Kind::Link) {
        return false;
    }
    Remove(path, found);
    return true;
}

bool MemoryFiles::DeleteOneFile(const std::string& path) {
    Located found;
    if (!Locate(path, found) || found.endsInSeparator || found.node->kind != Kind::File ||
        found.node->readOnly) {
        return false;
    }
    Remove(path, found);
    return true;
}

bool MemoryFiles::RemoveEmptyDirectory(const std::string& path) {
    Located found;
    if (!Locate(path, found) || found.node->kind == Kind::File ||
        (found.node->kind == Kind::Directory && !found.node->children.empty())) {
        return false;
    }
    Remove(path, found);
    return true;
}

void MemoryFiles::Remove(const std::string& requested, Located& found) {
    Detach(*found.node, {requested, found.canonical, found.links, found.node->kind});
}

// Kept alive for the handles that may still hold it.
void MemoryFiles::Detach(Node& node, Removal removal) {
    removals_.push_back(std::move(removal));
    auto& siblings = node.parent->children;
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const std::unique_ptr<Node>& child) { return child.get() == &node; });
    removed_.push_back(std::move(*at));
    siblings.erase(at);
    node.parent = nullptr;
}

} // namespace zc::testing
