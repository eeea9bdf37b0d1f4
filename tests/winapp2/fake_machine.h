#pragma once
// A machine in memory for detection and variables: known folders, an
// environment, registry keys and a tree of files, folders and links, each
// of which may be marked as refusing access.
#include "common/winapp2/detection.h"
#include "common/winapp2/variables.h"

#include <map>
#include <set>

namespace zc::winapp2 {

class FakeMachine : public FolderSource, public DetectionProbe {
  public:
    std::map<Folder, std::vector<std::u16string>> folders;
    std::map<std::u16string, std::u16string> environment; // names in upper case
    WindowsVersion version{10, 0};

    void AddRegistryKey(const std::u16string& key) { registryKeys_.insert(FoldCaseOf(key)); }
    void DenyRegistryKey(const std::u16string& key) { deniedKeys_.insert(FoldCaseOf(key)); }
    // The folders above it are added too.
    void AddFile(const std::u16string& path) { Add(path, Presence::File, false); }
    void AddFolder(const std::u16string& path) { Add(path, Presence::Folder, false); }
    void AddFolderLink(const std::u16string& path) { Add(path, Presence::Folder, true); }
    void DenyFolder(const std::u16string& path) { deniedPaths_.insert(FoldCaseOf(path)); }

    // Every registry key and folder listing asked for, in order.
    std::vector<std::u16string> registryQueries;
    std::vector<std::u16string> listings;

    std::vector<std::u16string> FoldersOf(Folder folder) override;
    std::optional<std::u16string> Environment(std::u16string_view name) override;
    Presence RegistryKey(const RegistryPath& key) override;
    Presence Path(const std::u16string& path) override;
    FolderListing List(const std::u16string& folder) override;
    WindowsVersion Version() override { return version; }

  private:
    struct Node {
        std::u16string name;
        Presence kind;
        bool isLink;
    };
    static std::u16string FoldCaseOf(const std::u16string& text);
    void Add(const std::u16string& path, Presence kind, bool isLink);

    std::set<std::u16string> registryKeys_;
    std::set<std::u16string> deniedKeys_;
    std::map<std::u16string, Node> nodes_; // by folded path
    std::set<std::u16string> deniedPaths_;
};

} // namespace zc::winapp2
