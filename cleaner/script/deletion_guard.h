#pragma once
// The one gate that every file, tree and mask deletion of a rule script
// passes before anything is deleted.
#include "cleaner/script/script_host.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zc {

enum class DeletionScope {
    OneFile,     // RMF: the file the path names
    Tree,        // RMR: the directory with everything in it, or a link itself
    FilesIn,     // RML without recursion: files directly in the directory
    FilesInTree, // RML with recursion: files in the directory and below
};

// A path that the guard let through, in the form Windows resolves it to.
class AdmittedPath {
  public:
    const std::string& Text() const { return text_; }

  private:
    friend class DeletionGuard;
    explicit AdmittedPath(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// Every target must be fully qualified ("C:\..." or "\\server\share\...");
// relative, root-relative and drive-relative paths are refused, since what
// they name depends on the current directory (an unset variable turns
// "%%dir%%\Temp" into "\Temp"). A tree removal and a recursive mask deletion
// must not start at a drive or share root or at a protected folder, however
// spelled: short names, links and letter case are resolved through the file
// system. Their subfolders stay allowed. A link named by a tree removal is
// only removed as a link, so only a root spelling refuses it.
class DeletionGuard {
  public:
    explicit DeletionGuard(ScriptHost& host) : host_(host) {}

    // The path to delete, or nothing when the deletion is refused.
    std::optional<AdmittedPath> Admit(const std::string& path, DeletionScope scope);

  private:
    bool IsProtected(const std::string& normalPath);

    ScriptHost& host_;
    // Folded spellings and identities of the protected folders, read at the
    // first tree or recursive deletion.
    std::optional<std::vector<std::string>> protected_;
};

} // namespace zc
