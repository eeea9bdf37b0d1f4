#pragma once
// Where recoverable runs put what they move: on each volume the folder
// "<volume root>\ZcQuarantine\<the user's SID>", which only the user may
// open, with a folder per run ("<run name>") holding the moved files under
// numbers and the manifest.
#include "common/quarantine.h"

#include <map>
#include <string>
#include <vector>

namespace zc {

inline constexpr wchar_t kQuarantineFolderName[] = L"ZcQuarantine";

// "\\?\C:\a" as "C:\a" and "\\?\UNC\s\sh\a" as "\\s\sh\a"; other paths as they are.
std::wstring PlainPath(const FileName& path);

// "<volume root>\ZcQuarantine\<SID>" for the volume root ("C:\" or
// "\\server\share\"); "" when the user's SID cannot be read.
std::wstring UserQuarantineOn(const std::wstring& volumeRoot);
// The access list of the quarantine, as its bytes: one entry that lets the
// current user in, which everything below inherits; empty when the user
// cannot be read.
std::vector<unsigned char> UserOnlyAccessList();
// Makes the folder if needed and gives it that access list, protected from
// what the folders above would pass down: only the current user may open it.
// False when either fails.
bool MakeUserOnlyFolder(const std::wstring& path);

// An existing folder opened so that files can be moved into it by handle;
// nothing when it cannot be opened.
FileTree::Handle OpenFolderForMoves(const std::wstring& path);

class RunQuarantineFolders : public QuarantineFolders {
  public:
    // runName: the run's folder name on each volume ("-2", "-3", ... when
    // taken there already).
    explicit RunQuarantineFolders(std::string runName) : runName_(std::move(runName)) {}
    ~RunQuarantineFolders() override;
    RunQuarantineFolders(const RunQuarantineFolders&) = delete;
    RunQuarantineFolders& operator=(const RunQuarantineFolders&) = delete;

    FileTree::Handle FolderFor(std::uint64_t volume, const FileName& path, const FileName& folder) override;
    bool AddToManifest(std::uint64_t volume, const std::string& line) override;

  private:
    struct RunFolder {
        std::wstring path; // "" when no quarantine could be made on the volume
        void* manifest = nullptr;
        FileName openName; // the folder in it asked for last, and its handle
        void* open = nullptr;
    };

    RunFolder Make(const FileName& path) const;

    const std::string runName_;
    std::map<std::uint64_t, RunFolder> folders_;
};

} // namespace zc
