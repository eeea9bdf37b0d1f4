#pragma once
// Whether a Winapp2 entry applies on this machine: its DetectOS range holds
// the running Windows, and any of its Detect, DetectFile or SpecialDetect
// keys matches (an entry without such keys always applies).
#include "common/winapp2/entry.h"
#include "common/winapp2/variables.h"

#include <string>
#include <vector>

namespace zc::winapp2 {

enum class Presence {
    Missing,
    File,   // paths only
    Folder, // for registry keys: the key exists
    Denied, // the system refused to tell: counts as present
};

struct ListedName {
    std::u16string name; // the long name
    bool isFolder = false;
    bool isLink = false; // a reparse point: never entered, never matched
};

struct FolderListing {
    bool denied = false;
    std::vector<ListedName> names;
};

// What detection asks the machine. HKLM is seen in the 64-bit view on
// 64-bit Windows, and System32 is the real one, whatever the program's width.
class DetectionProbe {
  public:
    virtual ~DetectionProbe() = default;
    virtual Presence RegistryKey(const RegistryPath& key) = 0;
    virtual Presence Path(const std::u16string& path) = 0;
    // The names in the folder, without "." and "..".
    virtual FolderListing List(const std::u16string& folder) = 0;
    virtual WindowsVersion Version() = 0;
};

// The key exists, or (for a key below HKLM\Software) its 32-bit mirror below
// HKLM\Software\WOW6432Node does. A key below HKCC never matches.
bool RegistryDetectMatches(const RegistryDetect& detect, DetectionProbe& probe);

// The file or folder exists; one ending in "\" must be a folder. Any part
// may hold wildcards, which match the names a folder lists (links left out);
// a path holding "|" or an unknown variable never matches.
bool FileDetectMatches(const FileDetect& detect, FolderSource& folders, DetectionProbe& probe);

bool EntryApplies(const Entry& entry, FolderSource& folders, DetectionProbe& probe);

} // namespace zc::winapp2
