/*
 * Decides whether a Winapp2 entry applies by asking a DetectionProbe about the registry, the file
 * system and the Windows version. EntryApplies first rejects an entry whose DetectOS range
 * excludes the running version. It then accepts an entry that has no detection keys, or one where
 * any Detect or DetectFile matches. Each file path is expanded through the FolderSource and split
 * at "\". PathMatcher joins the literal parts onto a folder. At a part with wildcards it lists
 * that folder and descends into each matching subfolder that is not a link. A refused query counts
 * as a match.
 */
#include "common/winapp2/detection.h"

#include "common/winapp2/key_values.h"
#include "common/winapp2/text16.h"
#include "common/winapp2/wildcard.h"

namespace zc::winapp2 {
namespace {

bool IsPresent(Presence presence) {
    return presence != Presence::Missing;
}

// Always yields at least one part: "C:\Foo\*.log" gives {"C:", "Foo", "*.log"}, and two adjacent
// separators give an empty part between them.
std::vector<std::u16string> SplitParts(std::u16string_view path) {
    std::vector<std::u16string> parts;
    for (size_t start = 0;;) {
        const size_t end = path.find(u'\\', start);
        parts.emplace_back(path.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Matches the parts from `next` on below the folder `base`, which exists.
class PathMatcher {
  public:
    PathMatcher(const std::vector<std::u16string>& parts, bool mustBeFolder, DetectionProbe& probe)
        : parts_(parts), mustBeFolder_(mustBeFolder), probe_(probe) {}

    // Literal parts are joined onto base without asking the probe; only the complete path, or a
    // folder whose next part has wildcards, is queried. Example: parts {"C:", "App", "*", "x.dat"}
    // from next 1 lists "C:\App", then for each matching subfolder S recurses with base "C:\App\S"
    // and next 3, which asks Path("C:\App\S\x.dat").
    bool MatchesBelow(std::u16string base, size_t next) const {
        for (; next < parts_.size() && !HasWildcard(parts_[next]); ++next) {
            base += u'\\' + parts_[next];
        }
        if (next == parts_.size()) {
            const Presence presence = probe_.Path(base);
            return presence == Presence::Folder || presence == Presence::Denied ||
                   (presence == Presence::File && !mustBeFolder_);
        }
        const FolderListing listing = probe_.List(base);
        // A folder the system refuses to list is treated as holding a match, in the same way as a
        // Denied path.
        if (listing.denied) {
            return true;
        }
        // Only the last part may name a file; a wildcard part before it must match a folder to
        // descend into.
        const bool last = next + 1 == parts_.size();
        for (const ListedName& listed : listing.names) {
            if (listed.isLink || !MatchesWildcard(parts_[next], listed.name)) {
                continue;
            }
            if (last ? listed.isFolder || !mustBeFolder_
                     : listed.isFolder && MatchesBelow(base + u'\\' + listed.name, next + 1)) {
                return true;
            }
        }
        return false;
    }

  private:
    const std::vector<std::u16string>& parts_;
    const bool mustBeFolder_;
    DetectionProbe& probe_;
};

bool PathMatches(std::u16string_view path, DetectionProbe& probe) {
    // A trailing "\" demands a folder. All trailing separators are then stripped so the last part
    // is not empty.
    const bool mustBeFolder = !path.empty() && path.back() == u'\\';
    while (!path.empty() && path.back() == u'\\') {
        path.remove_suffix(1);
    }
    const std::vector<std::u16string> parts = SplitParts(path);
    // The first part is the starting folder and is never listed, so it cannot hold a wildcard. A
    // path made only of separators is empty by now and never matches.
    if (path.empty() || HasWildcard(parts[0])) {
        return false;
    }
    return PathMatcher(parts, mustBeFolder, probe).MatchesBelow(parts[0], 1);
}

} // namespace

bool RegistryDetectMatches(const RegistryDetect& detect, DetectionProbe& probe) {
    // A malformed Detect value has no key; a key below HKCC never matches.
    if (!detect.key || detect.key->root == RegistryRoot::CurrentConfig) {
        return false;
    }
    if (IsPresent(probe.RegistryKey(*detect.key))) {
        return true;
    }
    // Example: a missing HKLM\Software\Foo is retried as HKLM\Software\WOW6432Node\Foo. Appending
    // "\" before the test also catches the key Software\WOW6432Node itself, so a key already in
    // the mirror is never mirrored twice.
    const std::u16string_view software = u"Software\\";
    const std::u16string& keyPath = detect.key->keyPath;
    if (detect.key->root != RegistryRoot::LocalMachine || !StartsWithIgnoringCase(keyPath, software) ||
        StartsWithIgnoringCase(keyPath + u'\\', u"Software\\WOW6432Node\\")) {
        return false;
    }
    // Keeps the "Software\" prefix in the case the file wrote it and inserts the mirror folder
    // after it.
    const std::u16string mirror =
        keyPath.substr(0, software.size()) + u"WOW6432Node\\" + keyPath.substr(software.size());
    return IsPresent(probe.RegistryKey({RegistryRoot::LocalMachine, mirror}));
}

bool FileDetectMatches(const FileDetect& detect, FolderSource& folders, DetectionProbe& probe) {
    if (detect.path.empty() || detect.path.find(u'|') != std::u16string::npos) {
        return false;
    }
    // Each path the expansion yields is tried in turn; the first one found decides.
    for (const std::u16string& path : ExpandVariables(detect.path, folders).paths) {
        if (PathMatches(path, probe)) {
            return true;
        }
    }
    return false;
}

bool EntryApplies(const Entry& entry, FolderSource& folders, DetectionProbe& probe) {
    // A range with wellFormed false admits no version, so a malformed DetectOS excludes the entry
    // here.
    if (entry.detectOs && !IsWithinVersionRange(*entry.detectOs, probe.Version())) {
        return false;
    }
    if (!entry.HasDetectionKeys()) {
        return true;
    }
    for (const RegistryDetect& detect : entry.detects) {
        if (RegistryDetectMatches(detect, probe)) {
            return true;
        }
    }
    for (const FileDetect& detect : entry.detectFiles) {
        if (FileDetectMatches(detect, folders, probe)) {
            return true;
        }
    }
    return false; // a SpecialDetect never matches
}

} // namespace zc::winapp2
