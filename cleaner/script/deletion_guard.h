#pragma once
// The first gate that every file, tree and mask deletion of a rule script
// passes: what the target's spelling alone decides. What it leads to (a
// protected folder or a root under another name) is decided by the walk,
// which opens it and compares identities.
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

} // namespace zc
