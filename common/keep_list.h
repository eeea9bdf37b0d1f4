#pragma once
// The user's keep list: files, folders and registry keys that no rule may
// remove, whatever it names. A path entry keeps what is at the path and
// everything below it (so one entry serves a file and a folder alike); a
// masked entry ("D:\Work\*.log;*.tmp") keeps the files matching any of its
// masks in the folder and every folder below it; a registry entry keeps the
// key and everything below it.
#include "common/file_mask.h"
#include "common/file_tree.h"
#include "common/winapp2/registry_path.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zc {

enum class KeepProblem {
    None,
    Empty,
    Relative,        // a path that is not fully qualified ("Work\a", "\Work", "D:Work")
    Malformed,       // no path a file may have: wildcards before the last part, forbidden characters
    MaskWithPath,    // a mask after ";" holding a "\" or "/"
    UnknownVariable, // a "%name%" left after expansion
};

// One entry, its variables expanded, as it was read.
struct KeepEntry {
    enum class Kind { Path, Masked, RegistryKey } kind = Kind::Path;
    std::u16string path;               // Path: the place; Masked: the folder ("C:\Work", "\\server\share\x")
    std::vector<std::u16string> masks; // Masked
    std::optional<winapp2::RegistryPath> key; // RegistryKey
};

struct KeepEntryRead {
    KeepProblem problem = KeepProblem::None;
    KeepEntry entry;
};

// An entry's text with its variables already expanded.
KeepEntryRead ReadKeepEntry(std::u16string_view text);

// A path as the list compares it: without a "\\?\" or "\\?\UNC\" prefix,
// folded, without a final separator.
std::u16string ComparablePath(std::u16string_view path);

class KeepList {
  public:
    KeepList() = default;
    // The sets look at the texts the list holds: a copy would look at another's.
    KeepList(const KeepList&) = delete;
    KeepList& operator=(const KeepList&) = delete;
    KeepList(KeepList&&) = default;
    KeepList& operator=(KeepList&&) = default;

    void Add(const KeepEntry& entry);
    // Adds, for every file and folder entry, the path the system resolves its
    // place to (through a substituted or mapped drive, a link, a short name),
    // so that the walk's paths, built from final paths, match it however it
    // was typed. Places that are not there keep their typed form only.
    void AddFinalPaths(FileTree& tree);
    bool Empty() const { return whole_.empty() && masked_.empty() && keys_.empty(); }

    // By a full path as the walk builds it ("\\?\C:\...", "\\?\UNC\server\...")
    // or as read ("C:\..."): the file at it and its name as listed.
    bool KeepsFile(std::u16string_view path, const FileName& name) const;
    // The folder at the path is kept with everything in it.
    bool KeepsFolder(std::u16string_view path) const;
    const std::vector<winapp2::RegistryPath>& Keys() const { return keys_; }

  private:
    std::u16string_view Stored(std::u16string text);
    void AddPlace(const KeepEntry& entry, const std::u16string& path);

    std::vector<KeepEntry> places_; // the file and folder entries as added

    std::deque<std::u16string> storage_; // the folded texts the sets below look at
    std::unordered_set<std::u16string_view> whole_;
    std::unordered_map<std::u16string_view, std::vector<FileMask>> masked_;
    std::vector<winapp2::RegistryPath> keys_;
};

} // namespace zc
