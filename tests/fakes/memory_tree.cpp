// The in-memory file system seen through handles, as the deletion walk sees it.
#include "tests/fakes/memory_files.h"

#include "common/folded_names.h"
#include "tests/fakes/memory_nodes.h"

#include <algorithm>

namespace zc::testing {

using Kind = Removal::Kind;

// A linear scan that returns the first child whose exact name matches. Names are compared in
// UTF-16 with only ASCII a–z folded, so "A.txt" finds "a.txt" but other characters must match
// exactly.
MemoryFiles::Node* MemoryFiles::Node::ExactChild(const FileName& wanted) const {
    for (const auto& child : children) {
        if (SameExactName(child->exactName, wanted)) {
            return child.get();
        }
    }
    return nullptr;
}

namespace {

// Four characters long, which is why RemoveLink and AddExactEntry compare exactly four characters
// of a path against it.
constexpr char16_t kExactPrefix[] = u"\\\\?\\";

// The placeholder flag overrides the stored kind, so a placeholder directory is reported as
// CloudPlaceholder.
EntryKind KindOf(Kind kind, bool cloudPlaceholder) {
    if (cloudPlaceholder) {
        return EntryKind::CloudPlaceholder;
    }
    return kind == Kind::File ? EntryKind::File : kind == Kind::Link ? EntryKind::Link : EntryKind::Directory;
}

} // namespace

// Without recursion: trees may be deeper than any stack.
std::string MemoryFiles::CanonicalOf(const Node& node) const {
    // The chain runs from the node up to its drive root, so chain.back() is the root. For root
    // "C:", directory "a" and file "b.txt", the path grows "C:\" then "C:\a" then "C:\a\b.txt".
    // Parts below the root use the exact name carried back into GBK text.
    std::vector<const Node*> chain;
    for (const Node* at = &node; at; at = at->parent) {
        chain.push_back(at);
    }
    std::string path = chain.back()->name + "\\";
    for (auto at = chain.rbegin() + 1; at != chain.rend(); ++at) {
        path += (path.back() == '\\' ? "" : "\\") + TextOf((*at)->exactName);
    }
    return path;
}

// Handles are 1-based slots, so 0 and any handle past the end give null, as does a closed slot.
MemoryFiles::Node* MemoryFiles::HandleNode(Handle handle) const {
    return handle >= 1 && handle <= handles_.size() ? handles_[handle - 1] : nullptr;
}

// Slots are never reused, so the first handle is 1 and a closed handle stays invalid.
FileTree::Handle MemoryFiles::NewHandle(Node* node) {
    handles_.push_back(node);
    return handles_.size();
}

// A depth-first walk with its own stack. The volume is the drive letter's byte value taken from
// the canonical path, for example 'C' gives 67. The first node met with a matching number and
// letter wins.
std::optional<std::string> MemoryFiles::PathOfIdentity(const FileIdentity& identity) const {
    std::vector<const Node*> pending;
    for (const auto& drive : drives_) {
        pending.push_back(drive.get());
    }
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node->number == identity.file &&
            static_cast<std::uint64_t>(CanonicalOf(*node)[0]) == identity.volume) {
            return CanonicalOf(*node);
        }
        for (const auto& child : node->children) {
            pending.push_back(child.get());
        }
    }
    return std::nullopt;
}

// Closed handles leave null slots, so this counts only the handles still open.
std::size_t MemoryFiles::OpenHandles() const {
    return static_cast<std::size_t>(
        std::count_if(handles_.begin(), handles_.end(), [](Node* node) { return node; }));
}

// The directory a path leads to, every link followed.
MemoryFiles::Node* MemoryFiles::Resolved(const std::string& path) {
    const std::optional<Resolution> resolution = ResolveDirectory(path);
    if (!resolution) {
        return nullptr;
    }
    // A canonical path of three characters, such as "C:\", is a drive root and is taken from the
    // drives directly.
    if (resolution->canonical.size() == 3) {
        return Drive(resolution->canonical[0], false);
    }
    Located found;
    return Locate(resolution->canonical, found) && found.node->kind == Kind::Directory ? found.node : nullptr;
}

// "\\?\C:\a.\b": every part an exact name.
MemoryFiles::Node* MemoryFiles::ExactPath(const FileName& path) {
    // At least the drive letter, colon and separator must follow the prefix. For "\\?\c:\a.\b" the
    // letter folds to 'C', and then the parts "a." and "b" are each matched exactly from position
    // 7 onward.
    const std::size_t prefix = std::char_traits<char16_t>::length(kExactPrefix);
    if (path.compare(0, prefix, kExactPrefix) != 0 || path.size() < prefix + 3) {
        return nullptr;
    }
    Node* node = Drive(static_cast<char>(FoldedWide(path[prefix])), false);
    for (std::size_t at = prefix + 3; node && at < path.size();) {
        const std::size_t end = std::min(path.find(u'\\', at), path.size());
        node = node->ExactChild(path.substr(at, end - at));
        at = end + 1;
    }
    return node;
}

std::optional<FileTree::Opened> MemoryFiles::Open(const FileName& path, bool followLink) {
    const std::string text = TextOf(path);
    Located found;
    // The node the path names is tried first; only if that fails does it fall back to the
    // directory reached by following every link.
    Node* node = Locate(text, found) ? found.node : Resolved(text);
    // When a link is to be followed and no directory lies behind it, node becomes null and Open
    // fails.
    if (node && followLink && node->kind == Kind::Link) {
        node = Resolved(text);
    }
    if (!node) {
        return std::nullopt;
    }
    Opened opened;
    opened.handle = NewHandle(node);
    opened.kind = KindOf(node->kind, node->cloudPlaceholder);
    // Links count as directories here, as do placeholder directories.
    opened.isDirectory = node->kind != Kind::File;
    opened.identity = {static_cast<std::uint64_t>(CanonicalOf(*node)[0]), node->number};
    opened.size = node->size;
    opened.lastWritten = node->times.written;
    opened.created = node->times.created;
    opened.readOnly = node->readOnly;
    opened.isVolumeRoot = !node->parent;
    // A hidden final path leaves exactPath empty.
    if (!node->finalPathHidden) {
        opened.exactPath = kExactPrefix + WideOf(CanonicalOf(*node));
        if (opened.isVolumeRoot) {
            opened.exactPath.pop_back(); // "\\?\C:" joins names with a separator
        }
    }
    return opened;
}

FileTree::Handle MemoryFiles::OpenChildDirectory(Handle directory, const TreeEntry& entry) {
    Node* parent = HandleNode(directory);
    Node* child = parent ? parent->ExactChild(entry.name) : nullptr;
    // The file number must still match the listed entry, so a directory replaced under the same
    // name since listing is refused with 0.
    if (!child || child->kind != Kind::Directory || child->number != entry.file) {
        return 0;
    }
    return NewHandle(child);
}

bool MemoryFiles::List(Handle directory, std::vector<TreeEntry>& entries) {
    // Cleared first so that a failure from Removable below leaves the directory's denial as the
    // last problem, while other failures leave none.
    lastRemovalProblem_ = {};
    const Node* node = HandleNode(directory);
    if (!node || node->kind != Kind::Directory || !Removable(*node)) {
        return false;
    }
    std::vector<const Node*> children;
    for (const auto& child : node->children) {
        children.push_back(child.get());
    }
    // Sorting by folded name makes the listing order independent of insertion order. Entries are
    // appended to whatever the caller already holds.
    std::sort(children.begin(), children.end(),
              [](const Node* a, const Node* b) { return FoldCase(a->name) < FoldCase(b->name); });
    for (const Node* child : children) {
        entries.push_back({child->exactName, KindOf(child->kind, child->cloudPlaceholder),
                           child->kind != Kind::File, child->number, child->size, child->times.written,
                           child->times.created, child->readOnly});
    }
    return true;
}

namespace {

RemovalProblem ProblemOf(RemovalFailure failure) {
    // Only the Other failure carries a message; every other problem has empty text.
    return {failure, failure == RemovalFailure::Other ? MemoryFiles::kOtherRemovalMessage : ""};
}

} // namespace

// This also records the problem, setting it to None when the node is not denied.
bool MemoryFiles::Removable(const Node& node) {
    lastRemovalProblem_ = ProblemOf(node.denied);
    return node.denied == RemovalFailure::None;
}

RemovalProblem MemoryFiles::CheckChildRemovable(Handle directory, const TreeEntry& entry) {
    Node* parent = HandleNode(directory);
    Node* child = parent ? parent->ExactChild(entry.name) : nullptr;
    // A child that cannot be found reports no problem rather than a failure.
    return ProblemOf(child ? child->denied : RemovalFailure::None);
}

RemovalProblem MemoryFiles::CheckOpenedRemovable(Handle file) {
    Node* node = HandleNode(file);
    return ProblemOf(node ? node->denied : RemovalFailure::None);
}

bool MemoryFiles::Deny(const std::string& path, RemovalFailure why) {
    Located found;
    if (!Locate(path, found)) {
        return false;
    }
    found.node->denied = why;
    return true;
}

bool MemoryFiles::RemoveChildFile(Handle directory, const TreeEntry& entry, bool evenReadOnly) {
    lastRemovalProblem_ = {};
    Node* parent = HandleNode(directory);
    Node* child = parent ? parent->ExactChild(entry.name) : nullptr;
    // Read-only files are removed only when evenReadOnly is set.
    if (!child || child->kind != Kind::File || (child->readOnly && !evenReadOnly) || !Removable(*child)) {
        return false;
    }
    Removal removal{TextOf(entry.name), CanonicalOf(*child), {}, Kind::File};
    // asListed needs the same number and a case-exact name. An entry listed as "A.txt" still finds
    // a stored "a.txt", but it is marked as not listed.
    removal.asListed = child->number == entry.file && child->exactName == entry.name;
    Detach(*child, std::move(removal));
    return true;
}

bool MemoryFiles::RemoveOpened(Handle handle) {
    lastRemovalProblem_ = {};
    Node* node = HandleNode(handle);
    // Drive roots and non-empty directories are refused. Read-only files are refused too, but
    // read-only directories are not.
    if (!node || !node->parent || (node->kind == Kind::File && node->readOnly) || !node->children.empty() ||
        !Removable(*node)) {
        return false;
    }
    const std::string canonical = CanonicalOf(*node);
    Detach(*node, {canonical, canonical, {}, node->kind});
    return true;
}

bool MemoryFiles::MoveChildFile(Handle directory, const TreeEntry& entry, Handle folder,
                                const FileName& newName, const BeforeMove& beforeMove) {
    Node* parent = HandleNode(directory);
    return parent && MoveInto(parent->ExactChild(entry.name), folder, newName, beforeMove);
}

bool MemoryFiles::MoveOpened(Handle file, Handle folder, const FileName& newName,
                             const BeforeMove& beforeMove) {
    return MoveInto(HandleNode(file), folder, newName, beforeMove);
}

bool MemoryFiles::MoveInto(Node* file, Handle folder, const FileName& newName, const BeforeMove& beforeMove) {
    lastRemovalProblem_ = {};
    Node* into = HandleNode(folder);
    // beforeMove is checked last, so it runs only once every other check has passed, and it can
    // still veto the move given the file's times. The source and target must be on the same drive
    // letter.
    if (!file || !file->parent || file->kind != Kind::File || file->readOnly || !Removable(*file) || !into ||
        into->kind != Kind::Directory || newName.empty() || into->ExactChild(newName) ||
        CanonicalOf(*file)[0] != CanonicalOf(*into)[0] || !beforeMove(file->times)) {
        return false;
    }
    auto& siblings = file->parent->children;
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const std::unique_ptr<Node>& child) { return child.get() == file; });
    // Moving the unique_ptr keeps the node at the same address, so open handles to it stay valid.
    // The find cannot miss, because the file is among its parent's children.
    std::unique_ptr<Node> moved = std::move(*at);
    siblings.erase(at);
    moved->name = TextOf(newName);
    moved->exactName = newName;
    // The short name is worked out again among the new siblings, since a name taken there may
    // differ from the old folder's.
    moved->shortName = ShortNameAmong(*into, moved->name);
    moved->parent = into;
    into->children.push_back(std::move(moved));
    return true;
}

bool MemoryFiles::SetTimes(const std::string& path, const FileTimes& times) {
    Located found;
    if (!Locate(path, found)) {
        return false;
    }
    found.node->times = times;
    return true;
}

bool MemoryFiles::RemoveLink(const FileName& path) {
    // A path without the exact prefix goes to the text overload; one with it is matched part by
    // part through ExactPath.
    if (path.compare(0, 4, kExactPrefix) != 0) {
        return RemoveLink(TextOf(path));
    }
    Node* node = ExactPath(path);
    if (!node || node->kind != Kind::Link) {
        return false;
    }
    const std::string canonical = CanonicalOf(*node);
    Detach(*node, {TextOf(path), canonical, {}, Kind::Link});
    return true;
}

void MemoryFiles::Close(Handle handle) {
    // Closing an unknown or already closed handle does nothing.
    if (HandleNode(handle)) {
        handles_[handle - 1] = nullptr;
    }
}

std::optional<FileIdentity> MemoryFiles::DirectoryIdentity(const FileName& path) {
    // Links are followed, so the identity is that of the directory finally reached.
    const Node* node = Resolved(TextOf(path));
    return node ? std::optional<FileIdentity>(
                      {static_cast<std::uint64_t>(CanonicalOf(*node)[0]), node->number})
                : std::nullopt;
}

FileName MemoryFiles::FromText(const std::string& text) {
    return WideOf(text);
}

std::string MemoryFiles::ToText(const FileName& name) {
    return TextOf(name);
}

bool MemoryFiles::AddExactEntry(const std::string& directoryPath, const FileName& name, bool isDirectory) {
    // The directory is given either in the exact "\\?\" form or as an ordinary path with every
    // link followed.
    Node* directory = directoryPath.compare(0, 4, "\\\\?\\") == 0 ? ExactPath(WideOf(directoryPath))
                                                                  : Resolved(directoryPath);
    if (!directory || directory->kind != Kind::Directory || name.empty() || directory->ExactChild(name)) {
        return false;
    }
    // The name is set from the GBK text first and then replaced by the exact UTF-16 name, so
    // characters outside the carried range appear as '?' only in the text name.
    Node* node = NewChild(*directory, TextOf(name), isDirectory ? Kind::Directory : Kind::File);
    node->exactName = name;
    return true;
}

bool MemoryFiles::MakeCloudPlaceholder(const std::string& path) {
    Located found;
    // Links cannot become placeholders.
    if (!Locate(path, found) || found.node->kind == Kind::Link) {
        return false;
    }
    found.node->cloudPlaceholder = true;
    return true;
}

bool MemoryFiles::HideFinalPath(const std::string& path) {
    Located found;
    if (!Locate(path, found)) {
        return false;
    }
    found.node->finalPathHidden = true;
    return true;
}

} // namespace zc::testing
