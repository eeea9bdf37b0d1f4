#pragma once
// The folders no deletion may remove, sweep whole or enter, known by their
// identity so that every spelling of them (short names, links, letter case,
// other roots that lead to them) is the same folder.
#include "common/file_tree.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace zc {

class ProtectedSet {
  public:
    ProtectedSet() = default;
    // The identities of the folders (GBK paths); paths that are not fully
    // qualified or lead to no folder are left out.
    // Off-limits folders are protected too, and so is everything spelled
    // below them.
    // Folders never swept are protected too, and no sweep takes files from
    // them, whatever its masks.
    static ProtectedSet Resolve(FileTree& tree, const std::vector<std::string>& folders,
                                const std::vector<std::string>& offLimits = {},
                                const std::vector<std::string>& neverSwept = {});

    bool Contains(const FileIdentity& identity) const { return identities_.count(identity) != 0; }
    // True when the resolved path (GBK) is spelled as one of the folders,
    // letter case aside: a folder that does not exist yet is protected too.
    bool IsSpelledAs(const std::string& resolvedPath) const;

    // True when the resolved path (GBK) is spelled as one of the off-limits
    // folders or as something below one, letter case aside.
    bool IsOffLimits(const std::string& resolvedPath) const;

    // A folder never swept: by identity, or spelled as one (GBK, letter case aside).
    bool IsNeverSwept(const FileIdentity& identity) const { return unsweptIdentities_.count(identity) != 0; }
    bool IsSpelledAsNeverSwept(const std::string& resolvedPath) const;

  private:
    std::unordered_set<FileIdentity, FileIdentityHash> identities_;
    std::unordered_set<std::string> spellings_;
    std::vector<std::string> offLimits_; // folded, each ending in a separator
    std::unordered_set<FileIdentity, FileIdentityHash> unsweptIdentities_;
    std::unordered_set<std::string> unsweptSpellings_;
};

} // namespace zc
