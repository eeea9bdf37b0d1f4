/*
 * Packs and unpacks rule packages by sealing a ZIP archive of members under kPackageKey, and tests
 * a rule name and the bytes of Check.zcc against the forms a package needs.
 */
#include "common/rule_package.h"

#include "common/gbk_text.h"
#include "common/seal.h"

namespace zc {

bool FitsRegistrationLine(const std::string& name) {
    return TextBetween("&&" + name + "&&", "&&", "&&") == name;
}

bool PassesPackageCheck(const std::string& checkBytes) {
    return TextUpToZero(checkBytes) == kCheckMarker;
}

// Zips first, then seals; UnsealPackage undoes the two steps in the reverse order.
std::string SealPackage(const std::vector<ArchiveMember>& members) {
    return SealBytes(BuildZipArchive(members), kPackageKey);
}

bool UnsealPackage(const std::string& packageBytes, std::vector<ArchiveMember>& members) {
    return ReadZipArchive(UnsealBytes(packageBytes, kPackageKey), members);
}

} // namespace zc
