#include "cleaner/engine/quarantine_folders.h"

#include "platform/gbk.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace zc {
namespace {

// The TOKEN_USER of this process; empty when it cannot be read.
std::vector<unsigned char> ProcessUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
        user.clear();
    }
    CloseHandle(token);
    return user;
}

PSID SidOf(std::vector<unsigned char>& user) {
    return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

// The SID of the user this process runs as, in its "S-1-5-..." form.
std::wstring CurrentUserSid() {
    std::vector<unsigned char> user = ProcessUser();
    LPWSTR sid = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(SidOf(user), &sid)) {
        return L"";
    }
    std::wstring text = sid;
    LocalFree(sid);
    return text;
}

std::wstring VolumeRootOf(const FileName& path) {
    const std::wstring plain = PlainPath(path);
    std::wstring root(plain.size() + 2, L'\0');
    if (!GetVolumePathNameW(plain.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        return L"";
    }
    root.resize(wcslen(root.c_str()));
    if (!root.empty() && root.back() != L'\\') {
        root += L'\\';
    }
    return root;
}

} // namespace

std::wstring PlainPath(const FileName& path) {
    std::wstring wide(path.begin(), path.end());
    if (wide.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        return L"\\\\" + wide.substr(8);
    }
    return wide.compare(0, 4, L"\\\\?\\") == 0 ? wide.substr(4) : wide;
}

std::wstring UserQuarantineOn(const std::wstring& volumeRoot) {
    static const std::wstring sid = CurrentUserSid();
    return sid.empty() ? L"" : volumeRoot + kQuarantineFolderName + L"\\" + sid;
}

std::vector<unsigned char> UserOnlyAccessList() {
    std::vector<unsigned char> user = ProcessUser();
    if (user.empty()) {
        return {};
    }
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(SidOf(user));
    PACL list = nullptr;
    if (SetEntriesInAclW(1, &access, nullptr, &list) != ERROR_SUCCESS) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(list);
    std::vector<unsigned char> copy(bytes, bytes + list->AclSize);
    LocalFree(list);
    return copy;
}

bool MakeUserOnlyFolder(const std::wstring& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    std::vector<unsigned char> list = UserOnlyAccessList();
    // Protected: nothing inherited from the volume root lets anyone else in.
    SECURITY_DESCRIPTOR descriptor;
    return !list.empty() && InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(list.data()), FALSE) &&
           SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED) &&
           SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, &descriptor);
}

FileTree::Handle OpenFolderForMoves(const std::wstring& path) {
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
    const std::wstring root = VolumeRootOf(path);
    const UINT type = root.empty() ? DRIVE_UNKNOWN : GetDriveTypeW(root.c_str());
    const std::wstring user = type == DRIVE_FIXED || type == DRIVE_REMOVABLE ? UserQuarantineOn(root) : L"";
    if (user.empty() ||
        (!CreateDirectoryW((root + kQuarantineFolderName).c_str(), nullptr) &&
         GetLastError() != ERROR_ALREADY_EXISTS) ||
        !MakeUserOnlyFolder(user)) {
        return {};
    }
    const std::wstring stamp = user + L"\\" + ToWide(runName_);
    for (int copy = 1; copy <= 1000; ++copy) {
        const std::wstring run = copy == 1 ? stamp : stamp + L"-" + std::to_wstring(copy);
        if (!CreateDirectoryW(run.c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) {
                continue;
            }
            return {};
        }
        const std::wstring manifestName(kManifestName, kManifestName + sizeof(kManifestName) - 1);
        const HANDLE manifest =
            CreateFileW((run + L"\\" + manifestName).c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (manifest == INVALID_HANDLE_VALUE) {
            return {};
        }
        return {run, manifest, {}, nullptr};
    }
    return {};
}

FileTree::Handle RunQuarantineFolders::FolderFor(std::uint64_t volume, const FileName& path,
                                                 const FileName& folder) {
    auto found = folders_.find(volume);
    if (found == folders_.end()) {
        found = folders_.emplace(volume, Make(path)).first;
    }
    RunFolder& run = found->second;
    if (run.path.empty() || (run.open != nullptr && run.openName == folder)) {
        return reinterpret_cast<FileTree::Handle>(run.open);
    }
    if (run.open != nullptr) {
        CloseHandle(run.open);
        run.open = nullptr;
    }
    const std::wstring inside = run.path + L"\\" + std::wstring(folder.begin(), folder.end());
    if (CreateDirectoryW(inside.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
        run.open = reinterpret_cast<HANDLE>(OpenFolderForMoves(inside));
        run.openName = folder;
    }
    return reinterpret_cast<FileTree::Handle>(run.open);
}

// Written through to the system at once: a process killed right after still
// leaves the line in the file.
bool RunQuarantineFolders::AddToManifest(std::uint64_t volume, const std::string& line) {
    const auto found = folders_.find(volume);
    if (found == folders_.end() || found->second.manifest == nullptr) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(found->second.manifest, line.data(), static_cast<DWORD>(line.size()), &written,
                     nullptr) &&
           written == line.size();
}

} // namespace zc
