#pragma once
// An in-memory file system for tests and fuzzers that resolves and matches
// paths the way the Windows file functions do where deletion safety depends
// on it, and records every removal.
//
// Paths:
// - "\" and "/" both separate; runs of separators count as one; "." parts
//   drop; ".." goes up one level, never above the drive root. This happens on
//   the text before any link is followed, as Windows does.
// - A part followed by a separator loses one final "." ("a.\b" is "a\b"); the
//   last part, when no separator follows it, loses all final dots and spaces
//   ("a.txt. " is "a.txt"); a last part with wildcards loses only its final
//   spaces, so that "*." keeps its meaning.
// - "X:\..." names drive X (any letter); "\..." the root of the current
//   directory's drive; anything else is relative to the current directory
//   ("C:\work" until SetCurrentDirectory). "\\?\X:\..." names the path after
//   the prefix as it stands, so only when that needs no resolving (no "/",
//   no empty, "." or ".." part, no part ending in a dot or a blank).
//   Drive-relative "X:name", UNC and other "\\?\" forms are not supported:
//   operations on them fail and listings are empty.
// - Names compare without regard to case for ASCII letters only (Windows
//   also folds other letters, such as Greek or Cyrillic ones: not emulated).
//   A GBK double-byte character is one unit: its second byte never folds and
//   is never a separator, wildcard or forbidden character.
// - A path holding a control character or one of < > : " | (beyond the drive
//   colon), or "*" / "?" outside the last part of a listing pattern, fails.
//   So does a path with a lead byte that no valid second byte (0x40-0xFE but
//   0x7F) follows, such as one that ends the path or stands before a "*".
// - Every link in a part before the last is followed to its target and
//   recorded in linksCrossed; a link to a missing target leads nowhere; more
//   than 63 links on one path fail. The last part is never followed.
//
// Short names: an entry whose name is no valid 8.3 name gets a short one as
// Windows makes it ("report.docx" is "REPORT~1.DOC", "My Files" "MYFILE~1");
// paths and listings reach the entry by either name, and listings yield the
// long name.
//
// Listings (FindFirstFileW): the last part is a mask with the wildcards of
// MatchesFileMask (common/file_mask.h), matched against both names. A
// directory other than a drive root lists "." and ".." (first) when the
// pattern matches them; the rest follow in
// case-insensitive name order. A pattern without wildcards yields the entry of
// that name. A pattern ending in a separator yields nothing.
//
// Handles (the deletion walk's FileTree): a directory is opened through a
// path as above, and its entries relative to the handle by their exact
// UTF-16 names, which compare without regard to ASCII case only and are
// never trimmed ("a.txt." beside "a.txt" are two entries). Each entry has a
// number of its own; a drive is a volume. GBK text is carried into UTF-16 by
// a fixed mapping of this stand-in (ASCII as it is, each double-byte
// character to one character of its own), so names outside GBK, which only
// AddExactEntry makes, read back as "?". Removed entries stay valid behind
// open handles. Paths in the form "\\?\C:\..." passed to RemoveLink name
// entries by their exact names.
//
// Not emulated: reserved device names (CON, NUL, ...), alternate data streams,
// attributes other than read-only, sharing and locking, and the current
// directory being in use.
#include "common/directory_entry.h"
#include "common/file_tree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zc::testing {

// Where a path leads: the canonical path of the directory it reaches ("C:\"
// for a drive root) and the canonical paths of the links followed on the way.
struct Resolution {
    std::string canonical;
    std::vector<std::string> linksCrossed;
};

struct Removal {
    enum class Kind { File, Directory, Link };
    std::string requested;                 // the path text the caller passed
    std::string removed;                   // the canonical path of what went
    std::vector<std::string> linksCrossed; // canonical paths of the links followed to reach it
    Kind kind = Kind::File;
    // Removed through a directory handle by a listed entry: the entry was that
    // very file (same name and number). Always true for other removals.
    bool asListed = true;
};

class MemoryFiles : public FileTree {
  public:
    MemoryFiles();
    ~MemoryFiles() override;
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

    // Setting up. Missing parent directories are created; each returns false
    // when the path is unsupported, the entry exists already (a directory may
    // be added twice), or a file or a dangling link is in the way.
    bool AddDirectory(const std::string& path);
    bool AddFile(const std::string& path, bool readOnly = false, std::uint64_t size = 0);
    // An entry of exactly this name in an existing directory (no trimming,
    // any characters): a file, or a directory when isDirectory. The
    // directory may be named by exact names as "\\?\C:\...".
    bool AddExactEntry(const std::string& directoryPath, const FileName& name, bool isDirectory);
    // The entry's creation and last-write times, as listings and moves give them.
    bool SetTimes(const std::string& path, const FileTimes& times);
    // The file or directory becomes one whose content is only in the cloud.
    bool MakeCloudPlaceholder(const std::string& path);
    // Opening the file or directory gives no final path, as on drives whose
    // driver cannot tell it.
    bool HideFinalPath(const std::string& path);
    // Removing or moving the file fails, and a check of it says so, as for
    // a file this account may not delete or another program holds open; a
    // directory so denied cannot be listed either.
    bool Deny(const std::string& path, RemovalFailure why);
    // The words a refusal for RemovalFailure::Other carries.
    static constexpr const char* kOtherRemovalMessage = "设备未就绪。";
    // A directory junction: lists as a directory and a link, and leads to
    // targetPath, which need not exist.
    bool AddLink(const std::string& path, const std::string& targetPath);
    // An absolute path; false for anything else.
    bool SetCurrentDirectory(const std::string& path);

    // The directory that a listing of path\* looks into: links in every part
    // followed, the last one too; nothing when no directory is there.
    std::optional<Resolution> ResolveDirectory(const std::string& path);
    // The canonical path of the entry the path names, a link at its end not
    // followed; nothing when there is none.
    std::optional<std::string> EntryPath(const std::string& path);
    // The canonical path of every entry ("C:\" for a drive root), sorted.
    std::vector<std::string> Paths() const;
    // Every successful removal, oldest first.
    const std::vector<Removal>& Removals() const { return removals_; }

    // Every entry the pattern (a path whose last part may hold wildcards)
    // yields, "." and ".." included, as the directory search yields them.
    std::vector<DirectoryEntry> ListMatches(const std::string& pattern);
    bool AnythingMatches(const std::string& pattern);
    // The last part is a link (a separator after it allowed).
    bool IsLink(const std::string& path);
    // Removes a link only, never its target.
    bool RemoveLink(const std::string& path);
    // Removes a file that is not read-only; never a directory or a link, and
    // never through a path ending in a separator.
    bool DeleteOneFile(const std::string& path);
    // Removes an empty directory other than a drive root, or a link itself.
    bool RemoveEmptyDirectory(const std::string& path);
    // The folded canonical path of ResolveDirectory.
    std::string FolderIdentity(const std::string& path);
    // The canonical path of the entry with this identity; nothing when none is there.
    std::optional<std::string> PathOfIdentity(const FileIdentity& identity) const;
    // The number of handles open now.
    std::size_t OpenHandles() const;

    std::optional<Opened> Open(const FileName& path, bool followLink) override;
    Handle OpenChildDirectory(Handle directory, const TreeEntry& entry) override;
    bool List(Handle directory, std::vector<TreeEntry>& entries) override;
    bool RemoveChildFile(Handle directory, const TreeEntry& entry, bool evenReadOnly) override;
    bool RemoveOpened(Handle handle) override;
    // A move keeps the entry's number and times; it fails across drives.
    bool MoveChildFile(Handle directory, const TreeEntry& entry, Handle folder, const FileName& newName,
                       const BeforeMove& beforeMove) override;
    bool MoveOpened(Handle file, Handle folder, const FileName& newName,
                    const BeforeMove& beforeMove) override;
    // Removes a link only, never its target.
    bool RemoveLink(const FileName& path) override;
    RemovalProblem LastProblem() override { return lastRemovalProblem_; }
    RemovalProblem CheckChildRemovable(Handle directory, const TreeEntry& entry) override;
    RemovalProblem CheckOpenedRemovable(Handle file) override;
    void Close(Handle handle) override;
    std::optional<FileIdentity> DirectoryIdentity(const FileName& path) override;
    FileName FromText(const std::string& text) override;
    std::string ToText(const FileName& name) override;

  private:
    struct Node;
    struct Located;

    Node* Drive(char letter, bool create);
    Node* Walk(char drive, const std::vector<std::string>& parts, std::size_t depth, bool create,
               std::string& canonical, std::vector<std::string>& links, int& hops);
    bool Locate(const std::string& path, Located& found);
    Node* AddEntry(const std::string& path, Removal::Kind kind);
    Node* NewChild(Node& parent, const std::string& name, Removal::Kind kind);
    void Remove(const std::string& requested, Located& found);
    void Detach(Node& node, Removal removal);
    // False, and why, when the node may not be removed or moved.
    bool Removable(const Node& node);
    bool MoveInto(Node* file, Handle folder, const FileName& newName, const BeforeMove& beforeMove);
    Node* Resolved(const std::string& path);
    Node* ExactPath(const FileName& path);
    Node* HandleNode(Handle handle) const;
    Handle NewHandle(Node* node);
    std::string CanonicalOf(const Node& node) const;
    static std::string ShortNameAmong(const Node& directory, const std::string& name);

    std::vector<std::unique_ptr<Node>> drives_;
    std::vector<std::unique_ptr<Node>> removed_;
    std::vector<Node*> handles_;
    std::uint64_t lastNumber_ = 0;
    std::vector<Removal> removals_;
    RemovalProblem lastRemovalProblem_;
    std::string currentDirectory_ = "C:\\work";
};

} // namespace zc::testing
