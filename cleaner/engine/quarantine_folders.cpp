/*
 * Makes and hands out the run's folders inside each volume's user quarantine. FolderFor is the
 * entry point: on the first request for a volume it calls Make, which checks the volume and
 * prepares the quarantine through QuarantineSystem, then creates the run folder and its manifest.
 * The result is cached per volume in folders_, including a failed or refused attempt, so each
 * volume is tried once per run. AddToManifest and Refused only read that cache, so they say
 * nothing about a volume FolderFor has not yet been asked for. The destructor closes every handle
 * kept in it.
 */
#include "cleaner/engine/quarantine_folders.h"

#include "platform/gbk.h"

#include <windows.h>

namespace zc {

std::wstring PlainPath(const FileName& path) {
    std::wstring wide(path.begin(), path.end());
    // The UNC form is tested before the plain one because it also begins with "\\?\":
    // "\\?\UNC\s\sh\a" keeps "s\sh\a" after its first 8 characters and gets "\\" put back in
    // front.
    if (wide.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        return L"\\\\" + wide.substr(8);
    }
    return wide.compare(0, 4, L"\\\\?\\") == 0 ? wide.substr(4) : wide;
}

std::wstring UserQuarantineOn(const std::wstring& volumeRoot) {
    const std::wstring& sid = CurrentUserSid();
    // An empty SID gives "" rather than "<root>ZcQuarantine\", so a caller never ends up working
    // in the top folder itself.
    return sid.empty() ? L"" : volumeRoot + kQuarantineFolderName + L"\\" + sid;
}

FileTree::Handle OpenFolderForMoves(const std::wstring& path) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory. The rights requested
    // are only those needed to list, add files and pass through. Sharing everything keeps other
    // open handles on the folder from being refused.
    const HANDLE opened =
        CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_TRAVERSE | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return opened == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<FileTree::Handle>(opened);
}

RunQuarantineFolders::~RunQuarantineFolders() {
    for (const auto& volume : folders_) {
        if (volume.second.open != nullptr) {
            CloseHandle(volume.second.open);
        }
        if (volume.second.manifest != nullptr) {
            CloseHandle(volume.second.manifest);
        }
    }
}

RunQuarantineFolders::RunFolder RunQuarantineFolders::Make(const FileName& path) const {
    // Only on local volumes: a share's quarantine would be open to the
    // server's administrators, and no listing of local volumes would find it.
    // Nor on a volume without access lists, where anyone holding the disk
    // could read it, nor in folders that are links or someone else's.
    const std::wstring root = system_.VolumeRootOf(PlainPath(path));
    const UINT type = root.empty() ? DRIVE_UNKNOWN : system_.DriveType(root);
    if (type != DRIVE_FIXED && type != DRIVE_REMOVABLE) {
        return {};
    }
    const QuarantinePlace place = PrepareUserQuarantine(root, system_);
    if (place != QuarantinePlace::Ready) {
        RunFolder none;
        none.refused = place == QuarantinePlace::Refused;
        return none;
    }
    const std::wstring user = UserQuarantineOn(root);
    const std::wstring stamp = user + L"\\" + ToWide(runName_);
    for (int copy = 1; copy <= 1000; ++copy) {
        const std::wstring run = copy == 1 ? stamp : stamp + L"-" + std::to_wstring(copy);
        // A name already taken moves on to the next suffix: "<run>", then "<run>-2" and so on up
        // to "<run>-1000". Any other error gives up on the volume.
        if (!CreateDirectoryW(run.c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) {
                continue;
            }
            return {};
        }
        // The name's length comes from the array without its terminator, so it is built without
        // needing a wide literal.
        const std::wstring manifestName(kManifestName, kManifestName + sizeof(kManifestName) - 1);
        // CREATE_NEW cannot hit an old file because the folder was just made. FILE_APPEND_DATA
        // sends every write to the end, and readers are allowed while the run keeps the file open.
        const HANDLE manifest =
            CreateFileW((run + L"\\" + manifestName).c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (manifest == INVALID_HANDLE_VALUE) {
            return {};
        }
        // Fills path, manifest, openName and open in that order. refused keeps its default of
        // false.
        return {run, manifest, {}, nullptr};
    }
    return {};
}

FileTree::Handle RunQuarantineFolders::FolderFor(std::uint64_t volume, const FileName& path,
                                                 const FileName& folder) {
    auto found = folders_.find(volume);
    if (found == folders_.end()) {
        // Failures are cached too: a volume whose Make returned an empty path keeps returning a
        // null handle without being prepared again.
        found = folders_.emplace(volume, Make(path)).first;
    }
    RunFolder& run = found->second;
    // Consecutive files for the same subfolder reuse one handle. Only one subfolder per volume is
    // held open at a time.
    if (run.path.empty() || (run.open != nullptr && run.openName == folder)) {
        return reinterpret_cast<FileTree::Handle>(run.open);
    }
    if (run.open != nullptr) {
        CloseHandle(run.open);
        run.open = nullptr;
    }
    const std::wstring inside = run.path + L"\\" + std::wstring(folder.begin(), folder.end());
    // When the subfolder cannot be made, open stays null and openName keeps its old value, so the
    // next request for it tries again.
    if (CreateDirectoryW(inside.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
        run.open = reinterpret_cast<HANDLE>(OpenFolderForMoves(inside));
        run.openName = folder;
    }
    return reinterpret_cast<FileTree::Handle>(run.open);
}

bool RunQuarantineFolders::Refused(std::uint64_t volume) const {
    const auto found = folders_.find(volume);
    return found != folders_.end() && found->second.refused;
}

// Written through to the system at once: a process killed right after still
// leaves the line in the file.
bool RunQuarantineFolders::AddToManifest(std::uint64_t volume, const std::string& line) {
    const auto found = folders_.find(volume);
    // False for a volume FolderFor never reached, or one where no run folder was made.
    if (found == folders_.end() || found->second.manifest == nullptr) {
        return false;
    }
    DWORD written = 0;
    // Comparing the count written against the line's size counts a short write as a failure.
    return WriteFile(found->second.manifest, line.data(), static_cast<DWORD>(line.size()), &written,
                     nullptr) &&
           written == line.size();
}

} // namespace zc
