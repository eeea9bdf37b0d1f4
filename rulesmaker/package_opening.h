#pragma once
// A package written by the maker, read back into the boxes so that its rule
// can be changed and exported again.
#include "rulesmaker/export_package.h"

#include <string>

namespace zc {

// What a locked package needs before its script can be read: nothing, the
// obfuscation ID (from which Edit.zcc gives back the encryption ID), or the
// encryption ID itself.
enum class NeededId { kNone, kObfuscationId, kEncryptionId };

struct OpenedPackage {
    RuleFields fields; // the script and the IDs only once Unlock has succeeded
    NeededId needed = NeededId::kNone;
    // Marked as obfuscated, but without an encryption ID, which is all that
    // Edit.zcc keeps: no obfuscation ID can be checked or given back.
    bool obfuscationIdUnknown = false;
    std::string sealedScript; // Main.zcc
    std::string sealedEdit;   // Edit.zcc
};

// Reads the package file's bytes; false when they are not a sound package.
// An unlocked package comes back with its script.
bool OpenPackage(const std::string& packageBytes, OpenedPackage& package);

// Fills the script and the ID boxes from the ID the author typed for the
// package's locks; false, with nothing changed, when the ID does not open it.
bool UnlockPackage(OpenedPackage& package, const std::string& typedId);

} // namespace zc
