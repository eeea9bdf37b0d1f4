#pragma once
// What becomes of the entries that a deletion walk reaches: a cleanup run
// deletes them, an analysis only counts what would go.
#include "common/file_tree.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zc {

// A file that a walk reached: listed in an open directory, or opened itself.
struct FoundFile {
    FileTree::Handle directory = 0;   // the directory that listed it, or 0
    const TreeEntry* entry = nullptr; // its listing, when directory is set
    FileTree::Handle opened = 0;      // the file itself, when directory is 0
    FileIdentity identity;
    std::uint64_t size = 0;
    std::string path; // for the pane, the details list and the record
    // A listed file's directory as a path that names it without resolving
    // any name again ("\\?\C:\dir"); for a file opened itself, the path it
    // was opened by.
    std::u16string_view place;
};

// The path that a found file had, in full.
inline FileName FullPathOf(const FoundFile& file) {
    FileName path(file.place);
    if (file.directory != 0) {
        if (path.empty() || path.back() != u'\\') {
            path += u'\\';
        }
        path += file.entry->name;
    }
    return path;
}

// Removes the file through its directory or its own handle.
inline bool DeleteFoundFile(FileTree& tree, const FoundFile& file, bool evenReadOnly) {
    return file.directory != 0 ? tree.RemoveChildFile(file.directory, *file.entry, evenReadOnly)
                               : tree.RemoveOpened(file.opened);
}

// Whether this account could remove the file now.
inline RemovalProblem CheckFoundFileRemovable(FileTree& tree, const FoundFile& file) {
    return file.directory != 0 ? tree.CheckChildRemovable(file.directory, *file.entry)
                               : tree.CheckOpenedRemovable(file.opened);
}

// Moves the file through its directory or its own handle into an open folder.
inline bool MoveFoundFile(FileTree& tree, const FoundFile& file, FileTree::Handle folder,
                          const FileName& newName, const FileTree::BeforeMove& beforeMove) {
    return file.directory != 0 ? tree.MoveChildFile(file.directory, *file.entry, folder, newName, beforeMove)
                               : tree.MoveOpened(file.opened, folder, newName, beforeMove);
}

class FileDisposal {
  public:
    virtual ~FileDisposal() = default;

    // True when the file is gone.
    virtual bool RemoveFile(FileTree& tree, FoundFile file) = 0;
    // An open directory that the walk emptied; true when it is gone.
    virtual bool RemoveDirectory(FileTree& tree, FileTree::Handle directory, const std::string& path) = 0;
    // A link, by a path that reaches it without resolving any name again;
    // true when it is gone.
    virtual bool RemoveLink(FileTree& tree, const FileName& exactPath, const std::string& path) = 0;
    // A folder the walk could not open or list, and why: what is in it stays.
    virtual void KeepUnreadableFolder(const std::string&, const RemovalProblem&) {}
    // A file that the rule reached and that stays as a person's own.
    virtual void KeepPersonalFile(const FoundFile&) {}
    // True when the file stays because what is in it is cleaned instead (a
    // browser's database, or one of its logs, whose kept rows must stay).
    virtual bool CleansInside(const FoundFile&) { return false; }
    // True once the walk is to end before its next entry.
    virtual bool Stopped() const { return false; }
};

// Deletes and keeps no record; evenReadOnly also deletes read-only files.
class PlainDeletion : public FileDisposal {
  public:
    explicit PlainDeletion(bool evenReadOnly = false) : evenReadOnly_(evenReadOnly) {}

    bool RemoveFile(FileTree& tree, FoundFile file) override {
        return DeleteFoundFile(tree, file, evenReadOnly_);
    }
    bool RemoveDirectory(FileTree& tree, FileTree::Handle directory, const std::string&) override {
        return tree.RemoveOpened(directory);
    }
    bool RemoveLink(FileTree& tree, const FileName& exactPath, const std::string&) override {
        return tree.RemoveLink(exactPath);
    }

  private:
    const bool evenReadOnly_;
};

} // namespace zc
