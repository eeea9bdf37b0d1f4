/*
 * Prepares and checks a per-user quarantine on a volume. The top is a folder named
 * kQuarantineFolderName at the volume root, owned by the user, with a protected access list. Below
 * it is a folder named after the user's SID that only the user, kSystemSid and kAdministratorsSid
 * may use. PrepareUserQuarantine creates both levels in order and, after each, checks that it is a
 * real directory, not a link, with an expected owner; TrustedUserQuarantine only checks. Volume
 * and folder queries go through a QuarantineSystem object, RealQuarantineSystem gives the live
 * instance, and the user's SID is read once from the process token and cached.
 */
#include "cleaner/engine/quarantine_access.h"

#include "platform/listed_entry.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <optional>
#include <set>

namespace zc {
namespace {

constexpr wchar_t kSystemSid[] = L"S-1-5-18";
constexpr wchar_t kAdministratorsSid[] = L"S-1-5-32-544";

// List, pass through and make a folder: FILE_LIST_DIRECTORY,
// FILE_ADD_SUBDIRECTORY, FILE_TRAVERSE, FILE_READ_ATTRIBUTES, READ_CONTROL
// and SYNCHRONIZE; neither DELETE, FILE_DELETE_CHILD, FILE_ADD_FILE nor
// WRITE_DAC.
constexpr wchar_t kListAndMakeFolder[] = L"0x1200a5";

std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (sid == nullptr || !ConvertSidToStringSidW(sid, &text)) {
        return L"";
    }
    std::wstring copy = text;
    LocalFree(text);
    return copy;
}

std::wstring ReadUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return L"";
    }
    // This first call only asks for the buffer size, so its result is not checked. A size of 0
    // means the token could not be queried.
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool read = size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    // Any failure yields an empty SID. With it, PrepareUserQuarantine returns None and
    // TrustedUserQuarantine an empty path.
    return read ? SidText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid) : L"";
}

// Attributes of the entry as its folder lists it: Wine shows a Linux link
// as a reparse point there, but not on the handle opened on it.
DWORD ListedAttributes(const std::wstring& path) {
    const std::optional<WIN32_FIND_DATAW> listed = ListedEntry(path);
    return listed ? listed->dwFileAttributes : 0;
}

std::wstring VolumeGuidPath(const std::wstring& root) {
    wchar_t name[MAX_PATH] = {};
    return GetVolumeNameForVolumeMountPointW(root.c_str(), name, MAX_PATH) ? name : L"";
}

// The first path a volume is mounted at; "" when it has none.
std::wstring FirstMountPath(const wchar_t* volume) {
    DWORD length = 0;
    GetVolumePathNamesForVolumeNameW(volume, nullptr, 0, &length);
    // Sizes the buffer from a first query. Only the first of the null-separated names is returned,
    // since the wstring stops at its first null.
    std::vector<wchar_t> names(length + 1, L'\0');
    if (length == 0 || !GetVolumePathNamesForVolumeNameW(volume, names.data(), length, &length)) {
        return L"";
    }
    return names.data();
}

} // namespace

std::vector<std::wstring> QuarantineSystem::VolumePaths() const {
    std::vector<std::wstring> paths;
    // Records the volumes reached through drive letters, so that a lettered volume is not added
    // twice. A volume mounted only in a folder is added once, by its first mount path.
    std::set<std::wstring> reached; // volumes by their "\\?\Volume{...}\" names
    wchar_t drives[256] = {};
    // Passing 255 leaves room for the final null. A result of 256 or more means the buffer was too
    // small: no drive is taken, but volumes are still enumerated, each then by its first mount
    // path.
    const DWORD length = GetLogicalDriveStringsW(255, drives);
    for (const wchar_t* drive = drives; length > 0 && length < 256 && *drive != 0;
         drive += wcslen(drive) + 1) {
        paths.push_back(drive);
        reached.insert(VolumeGuidPath(drive));
    }
    wchar_t volume[MAX_PATH];
    const HANDLE search = FindFirstVolumeW(volume, MAX_PATH);
    if (search == INVALID_HANDLE_VALUE) {
        return paths;
    }
    do {
        // A volume already reached by a letter is skipped, and a volume with no mount path adds
        // nothing.
        const std::wstring mounted = reached.count(volume) == 0 ? FirstMountPath(volume) : L"";
        if (!mounted.empty()) {
            paths.push_back(mounted);
        }
    } while (FindNextVolumeW(search, volume, MAX_PATH));
    FindVolumeClose(search);
    return paths;
}

unsigned QuarantineSystem::DriveType(const std::wstring& root) const {
    return GetDriveTypeW(root.c_str());
}

std::wstring QuarantineSystem::VolumeRootOf(const std::wstring& path) const {
    // The buffer is sized from the path, since its root is a prefix of it. The result is trimmed
    // at its null and given a trailing backslash when it lacks one.
    std::wstring root(path.size() + 2, L'\0');
    if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        return L"";
    }
    root.resize(wcslen(root.c_str()));
    if (!root.empty() && root.back() != L'\\') {
        root += L'\\';
    }
    return root;
}

bool QuarantineSystem::KeepsAccessLists(const std::wstring& root) const {
    DWORD flags = 0;
    // FILE_PERSISTENT_ACLS tells whether the volume can hold the access lists the quarantine
    // relies on. Without them, as on FAT, no quarantine is made.
    return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_PERSISTENT_ACLS) != 0;
}

std::optional<FolderFacts> QuarantineSystem::Folder(const std::wstring& path) const {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, so a link is seen
    // as one. Backup semantics is what lets a directory be opened.
    const HANDLE folder =
        CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool read = GetFileInformationByHandle(folder, &information);
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool owned = GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                       nullptr, nullptr, &descriptor) == ERROR_SUCCESS;
    CloseHandle(folder);
    FolderFacts facts;
    // The owner SID points into descriptor's memory, so it is turned to text before LocalFree.
    facts.owner = owned ? SidText(owner) : L"";
    LocalFree(descriptor);
    // Failing to read the attributes counts as no folder, even when the owner was read.
    if (!read) {
        return std::nullopt;
    }
    // The listed attributes are ORed in, so that a link that the handle does not report as one
    // still counts as a link.
    const DWORD attributes = information.dwFileAttributes | ListedAttributes(path);
    facts.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return facts;
}

const QuarantineSystem& RealQuarantineSystem() {
    static const QuarantineSystem system;
    return system;
}

const std::wstring& CurrentUserSid() {
    static const std::wstring sid = ReadUserSid();
    return sid;
}

std::wstring QuarantineRootAccess(const std::wstring& userSid) {
    // The user is the owner and the P flag blocks inherited entries. kSystemSid and
    // kAdministratorsSid get full access, inherited by files and folders below. The two further
    // SIDs get only kListAndMakeFolder, without inheritance flags, on this folder alone.
    return L"O:" + userSid + L"D:P(A;OICI;FA;;;" + kSystemSid + L")(A;OICI;FA;;;" + kAdministratorsSid +
           L")(A;;" + kListAndMakeFolder + L";;;S-1-5-11)(A;;" + kListAndMakeFolder + L";;;S-1-3-4)";
}

std::wstring UserQuarantineAccess(const std::wstring& userSid) {
    // Only the user, kSystemSid and kAdministratorsSid get full access, inherited below, and the
    // list is again protected from inheritance.
    return L"O:" + userSid + L"D:P(A;OICI;FA;;;" + userSid + L")(A;OICI;FA;;;" + kSystemSid +
           L")(A;OICI;FA;;;" + kAdministratorsSid + L")";
}

bool MakeProtectedFolder(const std::wstring& path, const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    // An existing folder counts as made but keeps its own access list, which applies only on
    // creation. So the owner checks in the callers are what judge an existing folder.
    const bool made = CreateDirectoryW(path.c_str(), &attributes) || GetLastError() == ERROR_ALREADY_EXISTS;
    LocalFree(descriptor);
    return made;
}

namespace {

// A real folder, not a link, whose owner is one of those given.
bool Trusted(const std::optional<FolderFacts>& facts, const std::vector<std::wstring>& owners) {
    // A missing folder, a non-directory, a link or an unreadable owner fails. Owners compare
    // case-insensitively, so "s-1-5-18" matches kSystemSid.
    if (!facts || !facts->directory || facts->link || facts->owner.empty()) {
        return false;
    }
    for (const std::wstring& owner : owners) {
        if (_wcsicmp(owner.c_str(), facts->owner.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

struct QuarantineLevel {
    std::wstring path;
    std::wstring access;
    std::vector<std::wstring> owners;
};

// The top folder, then the user's folder in it.
std::vector<QuarantineLevel> LevelsOn(const std::wstring& root, const std::wstring& sid) {
    const std::wstring top = root + kQuarantineFolderName;
    // The top may be owned by the user, kSystemSid or kAdministratorsSid, since it can already
    // exist with another of these owners. The user's folder may be owned only by the user.
    return {{top, QuarantineRootAccess(sid), {sid, kSystemSid, kAdministratorsSid}},
            {top + L"\\" + sid, UserQuarantineAccess(sid), {sid}}};
}

} // namespace

QuarantinePlace PrepareUserQuarantine(const std::wstring& root, const QuarantineSystem& system) {
    const std::wstring& sid = CurrentUserSid();
    // No SID, or a volume without persistent access lists, gives None rather than Refused.
    if (sid.empty() || !system.KeepsAccessLists(root)) {
        return QuarantinePlace::None;
    }
    for (const QuarantineLevel& level : LevelsOn(root, sid)) {
        // The top is made and checked before the user's folder is made inside it, so nothing is
        // created below a top that fails the check.
        if (!MakeProtectedFolder(level.path, level.access)) {
            return QuarantinePlace::None;
        }
        if (!Trusted(system.Folder(level.path), level.owners)) {
            // Refused, unlike None, means the folder exists but is a link, not a directory, or has
            // an unexpected owner.
            return QuarantinePlace::Refused;
        }
    }
    return QuarantinePlace::Ready;
}

std::wstring TrustedUserQuarantine(const std::wstring& root, const QuarantineSystem& system) {
    const std::wstring& sid = CurrentUserSid();
    if (sid.empty()) {
        return L"";
    }
    const std::vector<QuarantineLevel> levels = LevelsOn(root, sid);
    // Creates nothing. Any level that is missing or fails its check gives an empty path; otherwise
    // the result is root + kQuarantineFolderName + "\" + the SID.
    for (const QuarantineLevel& level : levels) {
        if (!Trusted(system.Folder(level.path), level.owners)) {
            return L"";
        }
    }
    return levels.back().path;
}

} // namespace zc
