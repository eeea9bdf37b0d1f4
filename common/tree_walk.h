#pragma once
// The one walk beneath every deletion: files in a folder by masks (RML,
// Winapp2 FileKeys), a folder with everything in it (RMR, rule removal, the programs' working
// folders) and one file (RMF). It holds what it has checked: each folder is
// opened relative to its parent by the name its listing gave and listed from
// that handle, each entry is removed relative to that handle by its exact
// listed name, and no name is ever joined into a path and read again. It
// keeps its own stack, so a tree's depth is bounded by memory only. Links
// are removed as links and never entered; cloud placeholders and protected
// folders are kept whole, and so are a person's own files in their personal
// folders unless the rule names them, and everything in a chat store.
#include "common/file_disposal.h"
#include "common/file_mask.h"
#include "common/personal_places.h"
#include "common/protected_set.h"

#include <string>
#include <vector>

namespace zc {

// What a walk kept that the rule named.
class WalkObserver {
  public:
    virtual ~WalkObserver() = default;
    // A protected folder inside the tree: neither entered nor removed.
    virtual void ProtectedFolderKept(const std::string& path) = 0;
    // A file or folder whose content is only in the cloud.
    virtual void CloudPlaceholderKept(const std::string& path) = 0;
};

// Files and folders that stay whatever the rule names: a rule's own
// exclusions, the user's keep list, an age limit. It decides by the full path
// that the walk built from listed names (the top folder's exactPath and the
// names below it, "\\?\C:\...") and by the listing itself.
class WalkKeep {
  public:
    virtual ~WalkKeep() = default;
    virtual bool KeepsFile(const FileName& path, const TreeEntry& entry) = 0;
    // A folder kept is neither entered nor removed.
    virtual bool KeepsFolder(const FileName& path, const TreeEntry& entry) = 0;
};

struct Walk {
    FileTree& tree;
    FileDisposal& disposal;
    // Folders that are never a target, never entered and never removed; none when null.
    const ProtectedSet* protectedFolders = nullptr;
    WalkObserver* observer = nullptr;
    // What stays below the top of a file sweep; nothing when null.
    WalkKeep* keep = nullptr;
    // Where a person's own files stay unless the rule names them; nowhere when null.
    const PersonalPlaces* personalPlaces = nullptr;
};

enum class WalkOutcome {
    Done,
    Missing, // nothing at the path
    Refused, // the target is a drive or share root or a protected folder
    // The system could not say where the target really is (its final path),
    // so no keep entry could be checked against it: nothing there is touched.
    Unresolved,
    Failed, // what the path names is still there: not what the walk removes, or something in it could not go
};

struct WalkResult {
    WalkOutcome outcome = WalkOutcome::Done;
    int removedFiles = 0;
};

// What a sweep of the files in a folder removes.
struct FileSweep {
    const std::vector<FileMask>& masks; // a file goes when any of them matches its long name
    bool recurse = false;
    // Folders whose names begin with "." are entered too.
    bool enterDotNamedFolders = false;
    // The folders a recursive sweep leaves empty go too, the top one last.
    bool removeEmptiedFolders = false;
};

// The files of an open directory that the sweep names. Links are never
// entered, and stay unless a mask names a link to a file. A protected
// directory or a root is refused for a recursive sweep, and for a flat one
// when a mask matches every name; a folder never swept is refused for every
// sweep. A folder that stays because something in
// it stays is no failure. shownDirectory is the directory as the pane shows
// it, without a final "\". The caller closes the directory.
WalkResult SweepFiles(const Walk& walk, const FileTree::Opened& directory, const std::string& shownDirectory,
                      const FileSweep& sweep);

// Whether SweepFiles refuses the directory outright, before it lists anything.
bool RefusesSweep(const ProtectedSet* protectedFolders, const FileTree::Opened& directory,
                  const FileSweep& sweep);

// The files of a directory (a link at its end followed) whose long names
// match the mask, and with recurse those of every folder below too, but for
// folders whose names begin with "."; folders are never removed. A protected
// directory or a root is refused for a recursive walk, and for a flat one
// when the mask matches every name. shownDirectory is the directory as the
// pane shows it, without a final "\".
WalkResult RemoveMatchingFiles(const Walk& walk, const FileName& directory, const std::string& shownDirectory,
                               const FileMask& mask, bool recurse);

// A directory with everything in it, or a link at the path as a link. Entries
// whose names begin with "." stay when dotNamesStay, and so do the folders
// holding them. A root or a protected directory is refused.
WalkResult RemoveTree(const Walk& walk, const FileName& path, const std::string& shownPath,
                      bool dotNamesStay);

// The file at the path (a link there as a link); a directory is not removed.
WalkResult RemoveOneFile(const Walk& walk, const FileName& path, const std::string& shownPath);

} // namespace zc
