#pragma once
// An entry's FILE and PATH ExcludeKeys as the walk's keep hook: the files
// they name stay, and so do the folders that hold them.
#include "cleaner/engine/deletion_requests.h"
#include "common/file_mask.h"
#include "common/winapp2/entry.h"
#include "common/winapp2/variables.h"

#include <optional>
#include <string>
#include <vector>

namespace zc::winapp2 {

class Exclusions : public RuleKeep {
  public:
    // The folders of the entry's exclusions as they are on this machine, by
    // the paths the walk builds. Nothing when an exclusion cannot be placed
    // (a variable this machine lacks, a folder that is no fully qualified
    // path) or was lost when the entry was read: running the entry could then
    // delete what its author meant to keep. unusable is the label of the
    // first such key ("ExcludeKey2"), or "" when the reader lost one.
    static std::optional<Exclusions> Place(const Entry& entry, FileTree& tree, FolderSource& folders,
                                           std::string& unusable);

    bool KeepsFile(const FileName& path, const TreeEntry& entry) override;
    bool KeepsFolder(const FileName& path, const TreeEntry& entry) override;
    // The folder (a walk's exact path) lies where everything is kept.
    bool KeepsEverythingIn(const FileName& folder) const override;

  private:
    struct KeptPlace {
        FileName folder; // folded, without a final separator
        ExcludeKind kind = ExcludeKind::File;
        FileName name;               // File: the one name, literal
        std::vector<FileMask> masks; // Path: none keeps everything
    };
    static bool IsAtOrBelow(const FileName& folder, const KeptPlace& place);

    std::vector<KeptPlace> places_;
};

} // namespace zc::winapp2
