#pragma once
// What a rule asks the deletion engine to delete, in whichever language the
// rule is written: the files in a folder by masks (flat or recursive), a
// folder with everything in it, one file; a registry key with everything
// below it or one value. A script line's path is GBK
// text, so that the guard still sees a path cut inside a double-byte
// character; a Winapp2 path is UTF-16, so that names outside GBK stay.
#include "cleaner/engine/deletion_guard.h"
#include "common/file_mask.h"
#include "common/tree_walk.h"
#include "common/winapp2/registry_path.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zc {

using RequestPath = std::variant<std::string, std::u16string>;

struct FileRequest {
    DeletionScope scope = DeletionScope::OneFile;
    RequestPath path;
    // How the pane names the target when it is refused: the path as the rule wrote it.
    std::string shown;
    // Where the request stands in its rule: "脚本行：3", " FileKey1".
    std::string where;
    // FilesIn, FilesInTree: a file goes when any of them matches its long name.
    std::vector<FileMask> masks;
    // FilesIn, FilesInTree: wildcards in the path's folders match the folders
    // listed (a Winapp2 path); otherwise the path names one folder.
    bool folderWildcards = false;
    // FilesIn, FilesInTree: folders whose names begin with "." are swept too.
    bool enterDotNamedFolders = false;
    // FilesInTree: the folders the sweep leaves empty go too, the top one last.
    bool removeEmptiedFolders = false;
    // Tree: entries whose names begin with "." stay, and the folders holding them.
    bool dotNamesStay = false;
};

struct RegistryRequest {
    winapp2::RegistryPath key;
    std::optional<std::u16string> valueName; // none: the key with everything below it
    std::string where;                       // "RegKey3"
};

// What a rule itself keeps beyond the user's keep list and age limit: its
// exclusions.
class RuleKeep : public WalkKeep {
  public:
    // Everything in the folder (a path as the walk builds it) stays: it is not swept at all.
    virtual bool KeepsEverythingIn(const FileName& folder) const = 0;
};

} // namespace zc
