#pragma once
// Where recoverable runs put what they move: "<volume root>\ZcQuarantine\
// <the user's SID>" on each volume, a folder that only the user may open,
// with a folder per run ("<run name>") holding the moved files under numbers
// and the manifest.
#include "common/quarantine.h"

#include <map>
#include <string>

namespace zc {

inline constexpr wchar_t kQuarantineFolderName[] = L"ZcQuarantine";

// "<volume root>\ZcQuarantine\<SID>" for the volume root ("C:\" or
// "\\server\share\"); "" when the user's SID cannot be read.
std::wstring UserQuarantineOn(const std::wstring& volumeRoot);
// Makes the folder if needed and gives it an access list that lets only the
// current user in, inherited by everything below; false when either fails.
bool MakeUserOnlyFolder(const std::wstring& path);

class RunQuarantineFolders : public QuarantineFolders {
  public:
    // runName: the run's folder name on each volume ("-2", "-3", ... when
    // taken there already).
    explicit RunQuarantineFolders(std::string runName) : runName_(std::move(runName)) {}
    ~RunQuarantineFolders() override;
    RunQuarantineFolders(const RunQuarantineFolders&) = delete;
    RunQuarantineFolders& operator=(const RunQuarantineFolders&) = delete;

    FileTree::Handle FolderFor(std::uint64_t volume, const FileName& path) override;
    bool AddToManifest(std::uint64_t volume, const std::string& line) override;

  private:
    struct RunFolder {
        void* folder = nullptr; // none when no quarantine could be made on the volume
        void* manifest = nullptr;
    };

    RunFolder Make(const FileName& path) const;

    const std::string runName_;
    std::map<std::uint64_t, RunFolder> folders_;
};

} // namespace zc
