/*
 * An in-memory machine that answers folder, environment, registry and path queries for tests.
 * Every path and registry key is stored under its case-folded text, so lookups ignore case while
 * nodes keep the name as added. Adding a path first adds any missing parent folders, which lets
 * List find children by prefix alone. RegistryKey and List record each request in order before
 * answering. A denied mark wins over presence.
 */
#include "tests/winapp2/fake_machine.h"

#include "common/winapp2/text16.h"

namespace zc::winapp2 {

std::u16string FakeMachine::FoldCaseOf(const std::u16string& text) {
    return FoldCase(text);
}

// A missing parent is added through AddFolder, which recurses upward: C:\A\b.txt adds C:\A, which
// adds C:. A parent that already exists keeps its kind and link flag.
void FakeMachine::Add(const std::u16string& path, Presence kind, bool isLink) {
    const size_t separator = path.rfind(u'\\');
    if (separator != std::u16string::npos && separator > 0) {
        const std::u16string parent = path.substr(0, separator);
        if (nodes_.count(FoldCaseOf(parent)) == 0) {
            AddFolder(parent);
        }
    }
    // With no separator, npos + 1 wraps to 0, so the name is the whole path. Adding the same path
    // again replaces its node.
    nodes_[FoldCaseOf(path)] = {path.substr(separator + 1), kind, isLink};
}

std::vector<std::u16string> FakeMachine::FoldersOf(Folder folder) {
    const auto found = folders.find(folder);
    return found == folders.end() ? std::vector<std::u16string>{} : found->second;
}

std::optional<std::u16string> FakeMachine::Environment(std::u16string_view name) {
    // Only the asked name is folded, so the map's keys must already be in folded form to match.
    const auto found = environment.find(FoldCase(name));
    return found == environment.end() ? std::nullopt : std::optional<std::u16string>(found->second);
}

Presence FakeMachine::RegistryKey(const RegistryPath& key) {
    // The logged text is the short root name, a backslash and the key path. It is logged before
    // any check, so denied and missing keys appear in registryQueries too.
    const std::u16string text = ShortRootName(key.root) + u"\\" + key.keyPath;
    registryQueries.push_back(text);
    if (deniedKeys_.count(FoldCaseOf(text)) > 0) {
        return Presence::Denied;
    }
    return registryKeys_.count(FoldCaseOf(text)) > 0 ? Presence::Folder : Presence::Missing;
}

Presence FakeMachine::Path(const std::u16string& path) {
    if (deniedPaths_.count(FoldCaseOf(path)) > 0) {
        return Presence::Denied;
    }
    const auto found = nodes_.find(FoldCaseOf(path));
    // Links are stored with kind Folder, so they answer Folder here.
    return found == nodes_.end() ? Presence::Missing : found->second.kind;
}

FolderListing FakeMachine::List(const std::u16string& folder) {
    listings.push_back(folder);
    FolderListing listing;
    // A listing of an unknown folder is neither denied nor populated; it simply has no names.
    listing.denied = deniedPaths_.count(FoldCaseOf(folder)) > 0;
    const std::u16string prefix = FoldCaseOf(folder) + u"\\";
    for (const auto& [path, node] : nodes_) {
        // Only direct children match: for C:\A, c:\a\b.txt matches, but c:\a\sub\x and c:\ab do
        // not. Names come out in folded-path map order, not in the order they were added.
        if (!listing.denied && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.find(u'\\', prefix.size()) == std::u16string::npos) {
            listing.names.push_back({node.name, node.kind == Presence::Folder, node.isLink});
        }
    }
    return listing;
}

} // namespace zc::winapp2
