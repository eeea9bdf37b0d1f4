#pragma once
// The gate that every file, tree and mask deletion of every rule language
// passes before the walk: what the target's spelling alone decides. What it
// leads to (a protected folder or a root under another name) is decided by
// the walk, which opens it and compares identities.
#include "common/file_tree.h"
#include "common/protected_set.h"

#include <optional>
#include <string>
#include <utility>

namespace zc {

enum class DeletionScope {
    OneFile,     // RMF: the file the path names
    Tree,        // RMR: the directory with everything in it, or a link itself
    FilesIn,     // RML without recursion: files directly in the directory
    FilesInTree, // RML with recursion: files in the directory and below
};

// A path that the guard let through, in the form Windows resolves it to.
template <typename PathText> class BasicAdmittedPath {
  public:
    const PathText& Text() const { return text_; }

  private:
    friend class DeletionGuard;
    explicit BasicAdmittedPath(PathText text) : text_(std::move(text)) {}
    PathText text_;
};

using AdmittedPath = BasicAdmittedPath<std::string>;
// A UTF-16 path: names outside GBK stay as they are.
using AdmittedWidePath = BasicAdmittedPath<std::u16string>;

// Every target must be fully qualified ("C:\..." or "\\server\share\...");
// relative, root-relative and drive-relative paths are refused, since what
// they name depends on the current directory (an unset variable turns
// "%%dir%%\Temp" into "\Temp"). A tree removal and a recursive mask deletion
// must not be spelled as a drive or share root.
class DeletionGuard {
  public:
    // The path to delete, or nothing when the deletion is refused.
    static std::optional<AdmittedPath> Admit(const std::string& path, DeletionScope scope);
    static std::optional<AdmittedWidePath> Admit(const std::u16string& path, DeletionScope scope);
};

enum class GuardVerdict {
    Go,           // on to the walk
    Refused,      // reported as refused
    NamesNothing, // ends in half a double-byte character: names nothing
};

template <typename PathText> struct GuardedTarget {
    GuardVerdict verdict = GuardVerdict::Refused;
    std::optional<BasicAdmittedPath<PathText>> path; // with Go
};

// The one sequence before the walk, whichever rule language asks: the
// spelling as above; then nothing at or below an off-limits folder (the
// cleaner's Bin and Rules, the quarantine); a path cut inside a double-byte
// character names nothing; a folder never swept (the program folder) is
// refused for every sweep; and a protected folder or a root, spelled as one,
// is refused for a tree removal and for a sweep that is recursive or whose
// masks match every name. A rule language may refuse more, never less.
class TargetGuard {
  public:
    // names: turns wide paths into the text the protected set compares.
    TargetGuard(FileTree& names, const ProtectedSet* protectedSet)
        : names_(names), protected_(protectedSet) {}

    GuardedTarget<std::string> Check(const std::string& path, DeletionScope scope,
                                     bool matchesEveryName) const;
    GuardedTarget<std::u16string> Check(const std::u16string& path, DeletionScope scope,
                                        bool matchesEveryName) const;

  private:
    GuardVerdict Examine(const std::string& admitted, DeletionScope scope, bool matchesEveryName) const;

    FileTree& names_;
    const ProtectedSet* protected_;
};

} // namespace zc
