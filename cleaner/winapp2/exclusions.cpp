/*
 * Turns an entry's FILE and PATH ExcludeKeys into case-folded folder places found on this machine,
 * then answers the walk's keep questions against them. Place expands each key's variables and
 * finds every matching folder with ForEachFolder. It fails as a whole when any key cannot be fully
 * placed. The Keeps methods compare paths by prefix, at separator boundaries only. Registry
 * exclusions are passed over here.
 */
#include "cleaner/winapp2/exclusions.h"

#include "cleaner/engine/folder_search.h"
#include "common/winapp2/text16.h"

#include <algorithm>

namespace zc::winapp2 {
namespace {

FileName FoldedFolder(const FileName& path) {
    FileName folded = FoldCase(path);
    // Trailing separators are removed, so "C:\A\" and "C:\A" become the same place and
    // IsAtOrBelow's boundary test holds.
    while (!folded.empty() && folded.back() == u'\\') {
        folded.pop_back();
    }
    return folded;
}

FileName FolderOf(const FileName& path) {
    const std::size_t separator = path.rfind(u'\\');
    // A path with no separator gets the empty folder. The result is folded so it compares directly
    // with the folded places.
    return separator == FileName::npos ? FileName() : FoldCase(path.substr(0, separator));
}

} // namespace

std::optional<Exclusions> Exclusions::Place(const Entry& entry, FileTree& tree, FolderSource& folders,
                                            std::string& unusable) {
    unusable.clear();
    if (entry.lostExclusion) {
        return std::nullopt;
    }
    Exclusions exclusions;
    for (const ExcludeKey& key : entry.excludeKeys) {
        if (key.kind == ExcludeKind::Registry) {
            continue;
        }
        const Expansion expansion = ExpandVariables(key.folder, folders);
        // An unknown variable starts placed as false. The && then skips ForEachFolder for every
        // later path, so nothing more is searched once one placement fails.
        bool placed = expansion.unknownVariable.empty();
        bool resolved = true;
        for (const std::u16string& path : expansion.paths) {
            placed = placed && ForEachFolder(tree, path, [&](const FoundFolder& found) {
                                   // A place whose final path is unknown keeps nothing the walk could match.
                                   resolved = resolved && !found.folder.exactPath.empty();
                                   KeptPlace place{FoldedFolder(found.folder.exactPath), key.kind, {}, {}};
                                   if (key.kind == ExcludeKind::File) {
                                       // A FILE exclusion keeps only its first name, compared
                                       // without case. A PATH exclusion keeps all its names as
                                       // masks.
                                       place.name = key.names.empty() ? FileName() : key.names.front();
                                   } else {
                                       place.masks =
                                           std::vector<FileMask>(key.names.begin(), key.names.end());
                                   }
                                   exclusions.places_.push_back(std::move(place));
                               }) == FolderSearch::Done;
        }
        if (!placed || !resolved) {
            unusable = key.label;
            return std::nullopt;
        }
    }
    return exclusions;
}

bool Exclusions::IsAtOrBelow(const FileName& folder, const KeptPlace& place) {
    // This is a prefix match at a separator. "c:\a\b" is below the place "c:\a", but "c:\ab" is
    // not, because the character after the prefix is 'b' rather than '\'.
    return folder.compare(0, place.folder.size(), place.folder) == 0 &&
           (folder.size() == place.folder.size() || folder[place.folder.size()] == u'\\');
}

bool Exclusions::KeepsFile(const FileName& path, const TreeEntry& entry) {
    const FileName folder = FolderOf(path);
    return std::any_of(places_.begin(), places_.end(), [&](const KeptPlace& place) {
        if (place.kind == ExcludeKind::File) {
            // A FILE place matches only files directly in its folder, never in subfolders.
            return folder == place.folder && EqualsIgnoringCase(entry.name, place.name);
        }
        // A PATH place with an empty mask list keeps every file at or below its folder.
        return IsAtOrBelow(folder, place) &&
               (place.masks.empty() ||
                std::any_of(place.masks.begin(), place.masks.end(),
                            [&](const FileMask& mask) { return mask.Matches(entry.name); }));
    });
}

bool Exclusions::KeepsFolder(const FileName& path, const TreeEntry&) {
    // A folder counts as kept only when a maskless PATH place lies at or above it.
    return KeepsEverythingIn(path);
}

bool Exclusions::KeepsEverythingIn(const FileName& folder) const {
    // The walk's path is folded and trimmed the same way as the places, so case and a trailing
    // separator do not change the answer.
    const FileName folded = FoldedFolder(folder);
    return std::any_of(places_.begin(), places_.end(), [&](const KeptPlace& place) {
        return place.kind == ExcludeKind::Path && place.masks.empty() && IsAtOrBelow(folded, place);
    });
}

} // namespace zc::winapp2
