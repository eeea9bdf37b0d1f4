#include "rulesmaker/package_opening.h"

#include "common/ini_document.h"
#include "common/rule_package.h"
#include "common/seal.h"

#include <vector>

namespace zc {
namespace {

// The script sealed under the key: empty data stays empty, other data that
// does not unseal means a wrong key.
bool UnsealScript(const std::string& sealed, const std::string& key, std::string& script) {
    script = UnsealBytes(sealed, key);
    // An empty result from non-empty data is the only sign of a wrong key.
    return sealed.empty() || !script.empty();
}

} // namespace

bool OpenPackage(const std::string& packageBytes, OpenedPackage& package) {
    std::vector<ArchiveMember> members;
    if (!UnsealPackage(packageBytes, members)) {
        return false;
    }
    std::string member;
    bool sound = false;
    // A repeated member name keeps the last member's bytes; with no check member, sound stays
    // false and the package is rejected.
    for (const ArchiveMember& entry : members) {
        if (entry.name == kMemberMember) {
            member = entry.bytes;
        } else if (entry.name == kMainMember) {
            package.sealedScript = entry.bytes;
        } else if (entry.name == kEditMember) {
            package.sealedEdit = entry.bytes;
        } else if (entry.name == kCheckMember) {
            sound = PassesPackageCheck(entry.bytes);
        }
    }
    const IniDocument basic = IniDocument::Parse(member);
    // A package needs both a passing check and a non-empty rule name.
    if (!sound || basic.Get(kBasicSection, kNameKey).empty()) {
        return false;
    }
    RuleFields& fields = package.fields;
    fields.name = basic.Get(kBasicSection, kNameKey);
    fields.author = basic.Get(kBasicSection, kAuthorKey);
    fields.version = basic.Get(kBasicSection, kVersionKey);
    const std::string specVer = basic.Get(kBasicSection, kSpecVerKey);
    fields.specVer = specVer == "0" ? "" : specVer; // an empty box is written as "0"
    fields.programName = basic.Get(kBasicSection, kProgramNameKey);
    fields.processName = basic.Get(kBasicSection, kProcessNameKey);
    // Only the exact text True counts; any other value leaves that lock off.
    const bool loadLocked = basic.Get(kBasicSection, kLockLoadKey) == "True";
    const bool editLocked = basic.Get(kBasicSection, kLockEditKey) == "True";
    // Edit.zcc keeps the encryption ID sealed under the obfuscation ID; with
    // no encryption ID there is nothing to check a typed obfuscation ID by.
    package.obfuscationIdUnknown = editLocked && !loadLocked;
    package.needed = package.obfuscationIdUnknown ? NeededId::kNone
                     : editLocked                 ? NeededId::kObfuscationId
                     : loadLocked                 ? NeededId::kEncryptionId
                                                  : NeededId::kNone;
    return package.needed != NeededId::kNone ||
           UnsealScript(package.sealedScript, kDefaultScriptKey, fields.script);
}

bool UnlockPackage(OpenedPackage& package, const std::string& typedId) {
    std::string encryptionId;
    std::string obfuscationId;
    if (package.needed == NeededId::kObfuscationId) {
        obfuscationId = typedId;
        encryptionId = UnsealBytes(package.sealedEdit, typedId);
        if (encryptionId.empty()) {
            return false;
        }
    } else if (package.needed == NeededId::kEncryptionId) {
        encryptionId = typedId;
    }
    std::string script;
    // When no encryption ID is known, the default key is used; the fields change only after the
    // script unseals.
    if (!UnsealScript(package.sealedScript, encryptionId.empty() ? kDefaultScriptKey : encryptionId,
                      script)) {
        return false;
    }
    package.fields.script = script;
    package.fields.encryptionId = encryptionId;
    package.fields.obfuscationId = obfuscationId;
    return true;
}

} // namespace zc
