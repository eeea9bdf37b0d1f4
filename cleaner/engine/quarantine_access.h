#pragma once
// Who may do what in the quarantine, and what a volume and its folders must
// be before a quarantine is made, used or listed there. The top folder
// "<volume root>ZcQuarantine" and each user's folder in it are made with
// their own protected access lists in the same call; a folder found there
// already is used only when it is a real folder (not a link) owned by whom
// it should be. The questions asked of the system go through
// QuarantineSystem, so that a test can answer what Wine cannot show: a
// folder owned by someone else, a FAT volume, a volume mounted in a folder.
#include <optional>
#include <string>
#include <vector>

namespace zc {

inline constexpr wchar_t kQuarantineFolderName[] = L"ZcQuarantine";

// An existing folder as seen without following a link.
struct FolderFacts {
    bool directory = false;
    bool link = false;  // a reparse point: junction, symbolic link, mount point
    std::wstring owner; // "S-1-5-..."; "" when it cannot be read
};

// The system itself; a test overrides what it needs to answer alone.
class QuarantineSystem {
  public:
    virtual ~QuarantineSystem() = default;
    // Where each volume is reached: every drive root ("C:\"), and for a volume
    // without a drive letter the first folder it is mounted in ("C:\Mount\Data\").
    virtual std::vector<std::wstring> VolumePaths() const;
    // GetDriveTypeW of such a path.
    virtual unsigned DriveType(const std::wstring& root) const;
    // The root of the volume a path is on, "\" at its end; "" when unknown.
    virtual std::wstring VolumeRootOf(const std::wstring& path) const;
    // Whether the volume keeps access lists (NTFS, ReFS; not FAT32 or exFAT).
    virtual bool KeepsAccessLists(const std::wstring& root) const;
    // The folder opened without following a link; nothing when it cannot be opened.
    virtual std::optional<FolderFacts> Folder(const std::wstring& path) const;
};

const QuarantineSystem& RealQuarantineSystem();

// The SID of the user this process runs as, "S-1-5-..."; "" when it cannot be read.
const std::wstring& CurrentUserSid();

// The access lists in SDDL, each with the user as the owner and protected
// from what the folders above pass down. The top folder: SYSTEM and
// Administrators in full; Authenticated Users, and the owner whatever the
// owner's implicit rights would be, may only list it, pass through it and
// make a folder in it: no one else renames or deletes it or writes into
// another user's folder. A user's folder: that user, SYSTEM and
// Administrators, inherited by everything made in it.
std::wstring QuarantineRootAccess(const std::wstring& userSid);
std::wstring UserQuarantineAccess(const std::wstring& userSid);

// Makes the folder with that descriptor (SDDL) unless it exists; false when
// neither.
bool MakeProtectedFolder(const std::wstring& path, const std::wstring& sddl);

enum class QuarantinePlace {
    Ready,   // the user's folder is there and is the user's own
    None,    // none can be made on the volume
    Refused, // the top folder or the user's folder is a link or someone else's
};

// Makes "<root>ZcQuarantine" and "<root>ZcQuarantine\<SID>" where missing
// and checks both, on a volume that keeps access lists.
QuarantinePlace PrepareUserQuarantine(const std::wstring& root, const QuarantineSystem& system);

// "<root>ZcQuarantine\<SID>" when both folders are there and pass the
// checks; "" otherwise.
std::wstring TrustedUserQuarantine(const std::wstring& root, const QuarantineSystem& system);

} // namespace zc
