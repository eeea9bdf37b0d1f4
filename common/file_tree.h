#pragma once
// The file system as the deletion walk sees it: a directory is opened by
// handle and listed from that handle, and each listed entry is opened or
// removed relative to that directory by the exact name the listing gave.
// Names stay UTF-16 from the listing to the removal; they become text only
// for the pane, the details list and the run record. The Windows build
// passes the real file system; tests and fuzzers pass an in-memory one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zc {

using FileName = std::u16string;

// Which file or folder an entry is, whatever its spelling: its volume and its
// number on that volume.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    bool operator==(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        return std::hash<std::uint64_t>()(identity.file * 1099511628211ull ^ identity.volume);
    }
};

enum class EntryKind {
    File,
    Directory,
    // A symbolic link, junction or mount point: what it leads to lives
    // elsewhere. Removed as a link, never entered.
    Link,
    // A file or folder whose content is only in the cloud (an "online-only"
    // file of a sync client): deleting it deletes the only copy. Never removed.
    CloudPlaceholder,
};

// The kind of an entry from its Windows attributes and, for a reparse point,
// its reparse tag. Only symbolic links, junctions and mount points are links
// (Wine lists a link with a tag of 0, which counts as one); a folder with any
// other reparse point is never entered either. Other reparse-point files
// (deduplicated, compressed) are files.
EntryKind ClassifyEntry(std::uint32_t attributes, std::uint32_t reparseTag);

struct TreeEntry {
    FileName name; // exactly as listed
    EntryKind kind = EntryKind::File;
    bool isDirectory = false; // also for links and placeholders
    std::uint64_t file = 0;   // its number on the volume of the directory that lists it
    std::uint64_t size = 0;   // bytes, for files
    // When it was last written, in 100-nanosecond steps since 1601; 0 when
    // the listing does not tell.
    std::uint64_t lastWritten = 0;
    std::uint64_t created = 0; // as lastWritten
    bool readOnly = false;
};

// Why a file could not be removed (in an analysis: would not be), or a
// folder could not be read.
enum class RemovalFailure {
    None,
    NeedsAdmin, // this account may not delete it
    InUse,      // another program holds it open
    Other,      // the system's words say why
};

struct RemovalProblem {
    RemovalFailure failure = RemovalFailure::None;
    std::string message; // the system's words (program text), for Other

    explicit operator bool() const { return failure != RemovalFailure::None; }
};

// A file's creation and last-write times, in 100-nanosecond steps since 1601.
struct FileTimes {
    std::uint64_t created = 0;
    std::uint64_t written = 0;
};

class FileTree {
  public:
    // An open directory or file; 0 is none.
    using Handle = std::uintptr_t;

    struct Opened {
        Handle handle = 0;
        EntryKind kind = EntryKind::File;
        bool isDirectory = false;
        FileIdentity identity;
        std::uint64_t size = 0;
        std::uint64_t lastWritten = 0; // as TreeEntry::lastWritten
        std::uint64_t created = 0;     // as TreeEntry::created
        bool readOnly = false;
        // A drive or share root, however spelled.
        bool isVolumeRoot = false;
        // A path that reaches the opened directory without resolving any
        // name again ("\\?\C:\..."): exact listed names joined to it name
        // the entries listed from the handle. For a file, the path the system
        // resolved it to; empty when unknown.
        FileName exactPath;
    };

    virtual ~FileTree() = default;

    // Opens what a fully qualified path names, for listing and deletion; a
    // link at its end is followed only when followLink is set (otherwise the
    // link itself is opened). Nothing when nothing is there.
    virtual std::optional<Opened> Open(const FileName& path, bool followLink) = 0;
    // Opens a directory that the directory's listing gave, relative to the
    // directory and by its exact name, never following a reparse point; 0
    // when it is gone or no longer that plain directory.
    virtual Handle OpenChildDirectory(Handle directory, const TreeEntry& entry) = 0;
    // Every entry but "." and ".."; false when the directory cannot be listed.
    virtual bool List(Handle directory, std::vector<TreeEntry>& entries) = 0;
    // Removes a listed file through a handle opened relative to the directory
    // by its exact name; a read-only file stays unless evenReadOnly.
    virtual bool RemoveChildFile(Handle directory, const TreeEntry& entry, bool evenReadOnly) = 0;
    // Removes an opened file, or an opened directory that is empty.
    virtual bool RemoveOpened(Handle handle) = 0;
    // Told a file's times once it is open for a move and before it moves (a
    // listed file's times as listed); the move happens only when it answers
    // true.
    using BeforeMove = std::function<bool(const FileTimes&)>;
    // Moves a listed file by renaming it, through a handle opened relative to
    // the directory by its exact name, into an open folder on the same volume
    // under a new name; never a copy, never over an existing entry. A
    // read-only file stays, as it would for a removal.
    virtual bool MoveChildFile(Handle directory, const TreeEntry& entry, Handle folder,
                               const FileName& newName, const BeforeMove& beforeMove) = 0;
    // Moves an opened file the same way.
    virtual bool MoveOpened(Handle file, Handle folder, const FileName& newName,
                            const BeforeMove& beforeMove) = 0;
    // Removes the link at the path itself, never what it leads to.
    virtual bool RemoveLink(const FileName& path) = 0;
    // Why the last removal, move, opening or listing of an entry by this
    // thread failed; none when the entry stayed on purpose or was gone.
    virtual RemovalProblem LastProblem() = 0;
    // Whether this account could remove a listed file, or an opened one,
    // now: asked without removing anything.
    virtual RemovalProblem CheckChildRemovable(Handle directory, const TreeEntry& entry) = 0;
    virtual RemovalProblem CheckOpenedRemovable(Handle file) = 0;
    virtual void Close(Handle handle) = 0;
    // The directory a path leads to, every link followed; nothing when none.
    virtual std::optional<FileIdentity> DirectoryIdentity(const FileName& path) = 0;

    // Program text (GBK) to a name or path, and back for the pane; a
    // character that the text cannot hold reads as "?".
    virtual FileName FromText(const std::string& text) = 0;
    virtual std::string ToText(const FileName& name) = 0;
};

} // namespace zc
