#pragma once
// Where recoverable runs put what they move: on each volume the folder
// "<volume root>\ZcQuarantine\<the user's SID>", which only the user (and
// the system and administrators) may open, with a folder per run ("<run
// name>") holding the moved files under numbers and the manifest. See
// quarantine_access.h for its access lists and the checks it passes.
#include "cleaner/engine/quarantine_access.h"
#include "common/quarantine.h"

#include <map>
#include <string>

namespace zc {

// "\\?\C:\a" as "C:\a" and "\\?\UNC\s\sh\a" as "\\s\sh\a"; other paths as they are.
std::wstring PlainPath(const FileName& path);

// "<volume root>\ZcQuarantine\<SID>" for the volume root ("C:\" or
// "\\server\share\"); "" when the user's SID cannot be read.
std::wstring UserQuarantineOn(const std::wstring& volumeRoot);
// An existing folder opened so that files can be moved into it by handle;
// nothing when it cannot be opened.
FileTree::Handle OpenFolderForMoves(const std::wstring& path);

class RunQuarantineFolders : public QuarantineFolders {
  public:
    // runName: the run's folder name on each volume ("-2", "-3", ... when
    // taken there already).
    explicit RunQuarantineFolders(std::string runName,
                                  const QuarantineSystem& system = RealQuarantineSystem())
        : runName_(std::move(runName)), system_(system) {}
    ~RunQuarantineFolders() override;
    RunQuarantineFolders(const RunQuarantineFolders&) = delete;
    RunQuarantineFolders& operator=(const RunQuarantineFolders&) = delete;

    FileTree::Handle FolderFor(std::uint64_t volume, const FileName& path, const FileName& folder) override;
    bool AddToManifest(std::uint64_t volume, const std::string& line) override;
    bool Refused(std::uint64_t volume) const override;

  private:
    struct RunFolder {
        std::wstring path; // "" when no quarantine could be made on the volume
        void* manifest = nullptr;
        FileName openName; // the folder in it asked for last, and its handle
        void* open = nullptr;
        bool refused = false; // the volume's quarantine is a link or someone else's
    };

    RunFolder Make(const FileName& path) const;

    const std::string runName_;
    const QuarantineSystem& system_;
    std::map<std::uint64_t, RunFolder> folders_;
};

} // namespace zc
