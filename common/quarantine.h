#pragma once
// Recoverable cleaning: instead of deleting a file, a run moves it into its
// own folder in the quarantine of the file's volume, renaming it by handle
// (never a copy), and writes a line for it to that folder's manifest before
// it moves. A run cut off half way thus leaves a manifest that names every
// file it moved.
#include "common/file_disposal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace zc {

inline constexpr char kManifestName[] = "manifest.txt";

// What the manifest says of one file.
struct QuarantinedFile {
    FileName stored; // its name in the run's folder
    std::uint64_t size = 0;
    FileTimes times;
    FileName original; // the full path it had
};

// One line of UTF-8, "\n" at its end: where it is stored, the size, the
// creation and last-write times and the original path, apart by tabs (which
// no file name holds).
std::string ManifestLine(const QuarantinedFile& file);
// Nothing for a line that is not one of ManifestLine's (such as a line cut
// off by a crash while it was written).
std::optional<QuarantinedFile> ParseManifestLine(const std::string& line);

// A run's folders in the quarantine, one per volume, each with its manifest.
class QuarantineFolders {
  public:
    virtual ~QuarantineFolders() = default;
    // The open folder of that name in the run's folder on the volume of the
    // file at this path, both made at the first call; 0 when none can be made
    // there. A folder is asked for until the next is: then it may be closed.
    virtual FileTree::Handle FolderFor(std::uint64_t volume, const FileName& path,
                                       const FileName& folder) = 0;
    // Adds a line to the manifest of the volume's folder; true once the line
    // is written through to the file.
    virtual bool AddToManifest(std::uint64_t volume, const std::string& line) = 0;
    // After FolderFor gave 0: true when the volume has a quarantine that is
    // not the user's own (a link, or a folder someone else owns), so that
    // none is used there.
    virtual bool Refused(std::uint64_t volume) const = 0;
};

enum class QuarantineOutcome {
    Moved,
    NoQuarantine, // none can be made on the file's volume: the file stays
    Refused,      // the volume's quarantine is a link or someone else's: the file stays
    Stayed,       // it could not be moved (or its manifest line not written)
};

// Moves found files into the folders, each under the next number of its
// volume's run, a hundred to a folder: a rename looks its new name up in a
// folder that stays small.
class Quarantine {
  public:
    explicit Quarantine(QuarantineFolders& folders) : folders_(folders) {}

    QuarantineOutcome Take(FileTree& tree, const FoundFile& file);

  private:
    QuarantineFolders& folders_;
    std::unordered_map<std::uint64_t, std::uint64_t> nextNumber_; // by volume, from 0
};

} // namespace zc
