/*
 * Expands a folder path with wildcards by walking open handles. ForEachFolder splits the path into
 * parts and opens, through the FileTree, the fixed prefix before the first wildcard. FolderMatcher
 * then descends one part at a time, listing each open folder and opening matching child
 * directories relative to it. Each folder reached after the last part is passed to the visitor
 * while its handle and those of its ancestors are still open. Children are closed as the recursion
 * unwinds, and the top folder last.
 */
#include "cleaner/engine/folder_search.h"

#include "common/file_mask.h"
#include "common/windows_path.h"

#include <vector>

namespace zc {
namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

bool HasWildcard(const std::u16string& part) {
    return part.find_first_of(u"*?") != std::u16string::npos;
}

// Splits on either separator and drops empty parts, so "C:\x\\y\" gives "C:", "x" and "y", and a
// share path loses its leading separators. That is why the fixed prefix is cut from the original
// text rather than rebuilt from these parts.
std::vector<std::u16string> Parts(const std::u16string& path) {
    std::vector<std::u16string> parts;
    std::u16string part;
    for (const char16_t c : path) {
        if (!IsSeparator(c)) {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            part.clear();
        }
    }
    if (!part.empty()) {
        parts.push_back(std::move(part));
    }
    return parts;
}

std::u16string Joined(const std::u16string& folder, const std::u16string& name) {
    return !folder.empty() && folder.back() == u'\\' ? folder + name : folder + u'\\' + name;
}

class FolderMatcher {
  public:
    FolderMatcher(FileTree& tree, const std::function<void(const FoundFolder&)>& visit)
        : tree_(tree), visit_(visit) {}

    // Matches the parts from `next` on below an open folder.
    void Below(const FileTree::Opened& folder, const std::u16string& path, const std::vector<FileMask>& parts,
               std::size_t next) {
        // All parts are matched: this folder is a result, visited while its handle is open.
        if (next == parts.size()) {
            visit_({folder, path});
            return;
        }
        std::vector<TreeEntry> entries;
        // A folder that cannot be listed yields nothing below it, and no error is reported.
        if (!tree_.List(folder.handle, entries)) {
            return;
        }
        for (const TreeEntry& entry : entries) {
            if (entry.kind != EntryKind::Directory || !parts[next].Matches(entry.name)) {
                continue;
            }
            FileTree::Opened child;
            // The child is opened relative to the parent's handle and the listed entry, so it is
            // the entry just listed rather than whatever its name resolves to later.
            child.handle = tree_.OpenChildDirectory(folder.handle, entry);
            if (child.handle == 0) {
                continue;
            }
            child.kind = EntryKind::Directory;
            child.isDirectory = true;
            // The identity pairs the parent's volume with the entry's file field, since a plain
            // child directory lies on its parent's volume.
            child.identity = {folder.identity.volume, entry.file};
            // Below a folder whose final path is unknown, so is every final path.
            child.exactPath = folder.exactPath.empty() ? FileName() : Joined(folder.exactPath, entry.name);
            Below(child, Joined(path, entry.name), parts, next + 1);
            tree_.Close(child.handle);
        }
    }

  private:
    FileTree& tree_;
    const std::function<void(const FoundFolder&)>& visit_;
};

} // namespace

FolderSearch ForEachFolder(FileTree& tree, const std::u16string& path,
                           const std::function<void(const FoundFolder&)>& visit) {
    const std::vector<std::u16string> parts = Parts(path);
    std::size_t firstWildcard = 0;
    // When no part has a wildcard, firstWildcard ends at parts.size(), fixed stays the whole path
    // and no parts remain to match.
    while (firstWildcard < parts.size() && !HasWildcard(parts[firstWildcard])) {
        ++firstWildcard;
    }
    // The fixed part as written, separators and all, so that a drive or share
    // root reads as one.
    std::u16string fixed = path;
    if (firstWildcard < parts.size()) {
        std::size_t at = 0;
        for (std::size_t part = 0; part < firstWildcard; ++part) {
            // Locates each fixed part in turn in the original text to find where the prefix ends.
            // Example: "C:\Users\*\Temp" ends after "Users", giving "C:\Users\" with the parts "*"
            // and "Temp" left.
            at = path.find(parts[part], at) + parts[part].size();
        }
        // The appended separator keeps a prefix such as "C:" a drive root rather than a
        // drive-relative path.
        fixed = path.substr(0, at) + u'\\';
    }
    const WideWindowsPath read = ReadWindowsPath(fixed);
    if (!read.IsFullyQualified()) {
        return FolderSearch::NotQualified;
    }
    const std::optional<FileTree::Opened> top = tree.Open(read.text, true);
    if (!top) {
        return FolderSearch::Done;
    }
    // A top that is not a directory yields no visits but still returns Done, as does one that
    // fails to open.
    if (top->kind == EntryKind::Directory) {
        std::vector<FileMask> rest;
        for (std::size_t part = firstWildcard; part < parts.size(); ++part) {
            rest.emplace_back(parts[part]);
        }
        FolderMatcher(tree, visit).Below(*top, read.text, rest, 0);
    }
    tree.Close(top->handle);
    return FolderSearch::Done;
}

} // namespace zc
