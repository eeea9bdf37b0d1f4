#pragma once
// The folders where a person keeps their own files (the known folders, the
// cloud drive) and the stores of chat programs, resolved once per run. A
// walk asks how deep in them a folder lies and keeps the files there that
// a rule does not name: a person's own files by their type, in a chat store
// every file.
#include "common/file_mask.h"
#include "common/file_tree.h"

#include <unordered_map>
#include <vector>

namespace zc {

enum class PersonalLevel {
    None,
    Place,     // in a personal folder: files of a personal type stay unless named
    ChatStore, // in a chat store: every file stays
};

class PersonalPlaces {
  public:
    PersonalPlaces() = default;
    // The folders (fully qualified paths) as they are now; a path that leads
    // to no folder is left out.
    static PersonalPlaces Resolve(FileTree& tree, const std::vector<FileName>& places,
                                  const std::vector<FileName>& chatStores);

    // The folder reached by a path that the system resolved ("\\?\C:\..."):
    // the deepest level of the places it is or lies below.
    PersonalLevel LevelAt(const FileName& exactPath) const;
    // A folder entered below another: its own level, to be combined with the one above.
    PersonalLevel LevelOf(const FileIdentity& folder) const;

  private:
    struct Place {
        FileName foldedPath; // ending in a separator
        PersonalLevel level;
    };
    void Add(FileTree& tree, const FileName& path, PersonalLevel level);

    std::vector<Place> places_;
    std::unordered_map<FileIdentity, PersonalLevel, FileIdentityHash> identities_;
};

inline PersonalLevel Deeper(PersonalLevel a, PersonalLevel b) {
    return a > b ? a : b;
}

// Whether a file stays at that level: in a chat store always; in a personal
// place when it is of a personal type and the rule does not name it (named:
// a mask that matched names it, or the rule gave its whole path).
bool KeepsPersonalFile(PersonalLevel level, const FileName& name, bool named);

// Whether any of the masks that match the name names it.
bool MasksName(const std::vector<FileMask>& masks, const FileName& name);

} // namespace zc
