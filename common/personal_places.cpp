/*
 * Turns the configured personal folders and chat stores into two lookups: folded path prefixes for
 * a folder reached by its full path, and file identities for a folder entered during a walk. Both
 * keep, for each folder, the deeper of the levels given, in the None < Place < ChatStore order
 * that Deeper compares.
 */
#include "common/personal_places.h"

#include "common/personal_files.h"

#include <algorithm>
#include <optional>

namespace zc {
namespace {

// Upper-cases ASCII letters and ensures one trailing backslash, so "c:\x\docs" and "C:\X\DOCS\"
// fold alike and "C:\X\DOCS\" is no prefix of "C:\X\DOCSOLD\".
FileName FoldedFolder(const FileName& path) {
    FileName folded = path;
    for (char16_t& c : folded) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    if (folded.empty() || folded.back() != u'\\') {
        folded += u'\\';
    }
    return folded;
}

} // namespace

PersonalPlaces PersonalPlaces::Resolve(FileTree& tree, const std::vector<FileName>& places,
                                       const std::vector<FileName>& chatStores) {
    PersonalPlaces resolved;
    for (const FileName& path : places) {
        resolved.Add(tree, path, PersonalLevel::Place);
    }
    for (const FileName& path : chatStores) {
        resolved.Add(tree, path, PersonalLevel::ChatStore);
    }
    return resolved;
}

void PersonalPlaces::Add(FileTree& tree, const FileName& path, PersonalLevel level) {
    std::optional<FileTree::Opened> opened = tree.Open(path, true);
    if (!opened) {
        return;
    }
    // The handle is needed only to learn the kind, exact path and identity, so it is closed at
    // once.
    tree.Close(opened->handle);
    if (opened->kind != EntryKind::Directory || opened->exactPath.empty()) {
        return;
    }
    places_.push_back({FoldedFolder(opened->exactPath), level});
    PersonalLevel& known = identities_[opened->identity];
    known = Deeper(known, level);
}

PersonalLevel PersonalPlaces::LevelAt(const FileName& exactPath) const {
    const FileName folded = FoldedFolder(exactPath);
    PersonalLevel level = PersonalLevel::None;
    for (const Place& place : places_) {
        // Every place is checked rather than just the first match, so a chat store inside a
        // personal folder still gives ChatStore.
        if (folded.compare(0, place.foldedPath.size(), place.foldedPath) == 0) {
            level = Deeper(level, place.level);
        }
    }
    return level;
}

PersonalLevel PersonalPlaces::LevelOf(const FileIdentity& folder) const {
    if (identities_.empty()) {
        return PersonalLevel::None;
    }
    const auto found = identities_.find(folder);
    return found == identities_.end() ? PersonalLevel::None : found->second;
}

bool KeepsPersonalFile(PersonalLevel level, const FileName& name, bool named) {
    switch (level) {
    case PersonalLevel::None:
        return false;
    case PersonalLevel::Place:
        return !named && PersonalKindOf(name) != PersonalKind::None;
    case PersonalLevel::ChatStore:
        return true;
    }
    // Reached only for a value outside the enum's three.
    return false;
}

bool MasksName(const std::vector<FileMask>& masks, const FileName& name) {
    return std::any_of(masks.begin(), masks.end(),
                       [&name](const FileMask& mask) { return mask.Matches(name) && mask.NamesFile(name); });
}

} // namespace zc
