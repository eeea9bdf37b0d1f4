#pragma once
// This machine as Winapp2 detection and variables see it: known folders from
// the system, the process environment, the registry with HKLM in its 64-bit
// view and the file system without the 32-bit redirection of System32,
// whatever the program's own width.
#include "common/winapp2/detection.h"
#include "common/winapp2/variables.h"

#include <map>
#include <unordered_set>

namespace zc {

// One object serves one thread.
class Winapp2Machine : public winapp2::FolderSource, public winapp2::DetectionProbe {
  public:
    // Each folder is asked of the system once, on first use.
    std::vector<std::u16string> FoldersOf(winapp2::Folder folder) override;
    std::optional<std::u16string> Environment(std::u16string_view name) override;
    winapp2::Presence RegistryKey(const winapp2::RegistryPath& key) override;
    winapp2::Presence Path(const std::u16string& path) override;
    winapp2::FolderListing List(const std::u16string& folder) override;
    winapp2::WindowsVersion Version() override;

  private:
    // Below a folder the system said is missing, nothing is asked again: a
    // library names many paths below the same vendor's folder.
    bool IsBelowMissingFolder(const std::u16string& foldedPath) const;

    std::map<winapp2::Folder, std::vector<std::u16string>> folders_;
    std::unordered_set<std::u16string> missingFolders_; // folded
};

} // namespace zc
