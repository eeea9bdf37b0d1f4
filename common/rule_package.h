#pragma once
// A rule package: a ZIP archive of four member files, sealed under the
// package key. Member.zcc is an INI text with the one section "Basic".
#include "common/package_archive.h"

#include <string>
#include <vector>

namespace zc {

inline constexpr char kCheckMember[] = "Check.zcc";
inline constexpr char kEditMember[] = "Edit.zcc";
inline constexpr char kMainMember[] = "Main.zcc";
inline constexpr char kMemberMember[] = "Member.zcc";

// The text of Check.zcc in a sound package.
inline constexpr char kCheckMarker[] = "True";

// What the import, the rules maker and the console tell of a package that
// is not sound: "该配置文件已损坏，若多次导入均报错则说明文件彻底损坏".
inline constexpr char kDamagedPackageMessage[] =
    "\xb8\xc3\xc5\xe4\xd6\xc3\xce\xc4\xbc\xfe\xd2\xd1\xcb\xf0\xbb\xb5\xa3\xac\xc8\xf4\xb6\xe0\xb4\xce\xb5\xbc"
    "\xc8\xeb\xbe\xf9\xb1\xa8\xb4\xed\xd4\xf2\xcb\xb5\xc3\xf7\xce\xc4\xbc\xfe\xb3\xb9\xb5\xd7\xcb\xf0\xbb"
    "\xb5";

// Section and keys of Member.zcc, in the order the rules maker writes them.
inline constexpr char kBasicSection[] = "Basic";
inline constexpr char kNameKey[] = "Name";
inline constexpr char kAuthorKey[] = "Author";
inline constexpr char kVersionKey[] = "Version";
inline constexpr char kProgramNameKey[] = "ProgramName";
inline constexpr char kProcessNameKey[] = "ProcessName";
inline constexpr char kTypeKey[] = "Type";
inline constexpr char kSpecVerKey[] = "SpecVer";
inline constexpr char kLockLoadKey[] = "LockLoad";
inline constexpr char kLockEditKey[] = "LockEdit";

// True when the rule name reads back whole from its line "&&" + name + "&&"
// in the registration list: it holds no "&&" and does not end in "&".
bool FitsRegistrationLine(const std::string& name);

// True when the bytes of Check.zcc, read as text up to their first zero
// byte, are kCheckMarker: the one test of a package's soundness.
bool PassesPackageCheck(const std::string& checkBytes);

// SealBytes(BuildZipArchive(members), kPackageKey): the bytes of a .zcp file.
std::string SealPackage(const std::vector<ArchiveMember>& members);

// The members of a package file's bytes; false (and no members) when the
// bytes do not unseal under the package key or the archive inside fails
// ReadZipArchive.
bool UnsealPackage(const std::string& packageBytes, std::vector<ArchiveMember>& members);

} // namespace zc
