/*
 * Finds FileKeys that may sweep files in a person's own folders. PersonalReaches splits each place
 * and each expanded key folder into parts. It drops empty parts and treats "/" like "\". It
 * compares the parts without case, matching any key part holding "*" or "?" as a file mask. Only
 * keys with at least one mask whose FileMask reports NamesNoFile are considered.
 * PersonalReachFindings turns each reach into a ReachesPersonal finding with the key's label, line
 * and expanded folder.
 */
#include "common/winapp2/personal_reach.h"

#include "common/file_mask.h"
#include "common/winapp2/text16.h"

#include <algorithm>

namespace zc::winapp2 {
namespace {

std::vector<std::u16string> PartsOf(const std::u16string& path) {
    std::vector<std::u16string> parts;
    std::u16string part;
    // Appending a separator flushes the last part. Leading or repeated separators add no empty
    // part, so "C:\Users\\A\" gives {"C:", "Users", "A"}.
    for (const char16_t c : path + u'\\') {
        if (c != u'\\' && c != u'/') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

bool TakesByWildcardsAlone(const FileKey& key) {
    return std::any_of(key.masks.begin(), key.masks.end(),
                       [](const std::u16string& mask) { return FileMask(mask).NamesNoFile(); });
}

// The key's folder (parts, wildcards allowed) at or below the place, or the place below it when it recurses.
bool Reaches(const std::vector<std::u16string>& folder, bool recurses,
             const std::vector<std::u16string>& place) {
    const std::size_t common = std::min(folder.size(), place.size());
    for (std::size_t i = 0; i < common; ++i) {
        const bool wildcard = folder[i].find_first_of(u"*?") != std::u16string::npos;
        if (wildcard ? !FileMask(folder[i]).Matches(place[i]) : !EqualsIgnoringCase(folder[i], place[i])) {
            return false;
        }
    }
    // Example: key folder {C:, Users, *, Documents} against place {C:, Users, Ann}: the three
    // common parts match (the wildcard takes Ann), and the folder is the longer one, so it
    // reaches. A key at {C:, Users} reaches that place only when it recurses.
    return folder.size() >= place.size() || recurses;
}

} // namespace

std::vector<PersonalReach> PersonalReaches(const Entry& entry, FolderSource& folders,
                                           const std::vector<std::u16string>& places) {
    std::vector<std::vector<std::u16string>> placeParts;
    for (const std::u16string& place : places) {
        placeParts.push_back(PartsOf(place));
    }
    std::vector<PersonalReach> reaches;
    for (const FileKey& key : entry.fileKeys) {
        if (!TakesByWildcardsAlone(key)) {
            continue;
        }
        for (const std::u16string& path : ExpandVariables(key.path, folders).paths) {
            const std::vector<std::u16string> parts = PartsOf(path);
            // RemoveSelf sweeps below its folder just as Recurse does.
            const bool recurses = key.flag != FileKeyFlag::None;
            if (std::any_of(placeParts.begin(), placeParts.end(),
                            [&](const std::vector<std::u16string>& place) {
                                // An empty place would match every folder, since no part is
                                // compared, so it is skipped.
                                return !place.empty() && Reaches(parts, recurses, place);
                            })) {
                // Adds one reach per expanded path, even when that path lies in several places.
                // The pointer refers into entry.fileKeys, so it stays valid only while the entry
                // is alive and its keys are not changed.
                reaches.push_back({&key, path});
            }
        }
    }
    return reaches;
}

std::vector<Finding> PersonalReachFindings(const Library& library, FolderSource& folders,
                                           const std::vector<std::u16string>& places) {
    std::vector<Finding> findings;
    for (const Entry& entry : library.entries) {
        for (const PersonalReach& reach : PersonalReaches(entry, folders, places)) {
            findings.push_back({entry.name, Widen(reach.key->label), reach.key->line,
                                Problem::ReachesPersonal, reach.folder});
        }
    }
    return findings;
}

} // namespace zc::winapp2
