/*
 * Reads and acts on the runs already in the user's quarantine. ListQuarantineRuns asks
 * TrustedUserQuarantine for each volume's user folder, treats each real subfolder as a run, and
 * ReadRun keeps only the manifest lines whose stored file still exists. RestoreFiles feeds those
 * entries to FileReturn. FileReturn moves each file by handle through two OpenFolder caches, one
 * for the quarantine side and one for the original side, and the run folder is deleted once
 * nothing it held is left. PurgeQuarantine deletes whole run folders by their creation time.
 * QuarantineFolderTree only lists folders and moves nothing.
 */
#include "cleaner/engine/quarantine_runs.h"

#include "cleaner/engine/quarantine_folders.h"
#include "common/folded_names.h"
#include "common/tree_walk.h"
#include "common/utf8_text.h"
#include "platform/gbk.h"
#include "platform/system_tree.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>

namespace zc {
namespace {

// 86,400 seconds times 10,000,000 ticks of 100 ns per second.
constexpr std::uint64_t kTicksPerDay = 864000000000ull;

std::uint64_t Ticks(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

std::wstring Wide(const FileName& name) {
    return std::wstring(name.begin(), name.end());
}

FileName Name(const std::wstring& wide) {
    return FileName(wide.begin(), wide.end());
}

// The entries of a folder (not "." and ".."), with their listing.
std::vector<WIN32_FIND_DATAW> ListFolder(const std::wstring& folder) {
    std::vector<WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW data;
    // FindExInfoBasic leaves out short names. A folder that is missing or cannot be read yields an
    // empty list.
    const HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0) {
            entries.push_back(data);
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return entries;
}

std::string ReadManifest(const std::wstring& folder) {
    const std::string name = kManifestName;
    // Sharing write and delete lets the manifest be read while a run still has it open for
    // appending.
    const HANDLE file = CreateFileW((folder + L"\\" + std::wstring(name.begin(), name.end())).c_str(),
                                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string text;
    if (file == INVALID_HANDLE_VALUE) {
        return text;
    }
    char buffer[64 * 1024];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    CloseHandle(file);
    return text;
}

QuarantineRun ReadRun(const std::wstring& folder, const WIN32_FIND_DATAW& listing) {
    QuarantineRun run{folder, ToGbk(listing.cFileName), Ticks(listing.ftCreationTime), {}};
    // "<folder>\<number>"
    std::set<std::wstring> stored;
    for (const WIN32_FIND_DATAW& inside : ListFolder(folder)) {
        if ((inside.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            for (const WIN32_FIND_DATAW& entry : ListFolder(folder + L"\\" + inside.cFileName)) {
                stored.insert(std::wstring(inside.cFileName) + L"\\" + entry.cFileName);
            }
        }
    }
    const std::string manifest = ReadManifest(folder);
    for (std::size_t start = 0; start < manifest.size();) {
        // Each line keeps its '\n'. A last line without one ends at the text's end, because npos
        // is clamped to size-1 and then 1 is added. Example: for "a\nb", the first line is "a\n"
        // (end 2) and the second is "b" (end 3).
        const std::size_t end = std::min(manifest.find('\n', start), manifest.size() - 1) + 1;
        const std::optional<QuarantinedFile> file = ParseManifestLine(manifest.substr(start, end - start));
        // The comparison is exact, so entries whose file was already restored or deleted are
        // dropped and the run shows only what it still holds.
        if (file && stored.count(Wide(file->stored)) != 0) {
            run.held.push_back(*file);
        }
        start = end;
    }
    return run;
}

// Makes the folder and any missing folder above it.
bool MakeFolders(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // An existing path counts only if it is a directory, so a file with the folder's name
        // stops the chain.
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    const std::size_t separator = folder.find_last_of(L'\\');
    // Recursion climbs one separator at a time: "C:\a\b" checks "C:\a", then "C:". A path with no
    // separator, or only a leading one, cannot be made.
    if (separator == std::wstring::npos || separator == 0) {
        return false;
    }
    return MakeFolders(folder.substr(0, separator)) &&
           (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
}

// "a.txt" as "a (n).txt"; a name without an extension gets " (n)" at its end.
std::wstring NumberedPath(const std::wstring& path, int number) {
    const std::size_t nameStart = path.find_last_of(L'\\') + 1;
    const std::size_t dot = path.find_last_of(L'.');
    // The number goes before the last dot only if that dot is in the file name itself. Examples:
    // "a.txt" gives "a (1).txt", ".bashrc" gives ".bashrc (1)", and "v.1\a" gives "v.1\a (1)".
    const std::size_t cut = dot != std::wstring::npos && dot > nameStart ? dot : path.size();
    return path.substr(0, cut) + L" (" + std::to_wstring(number) + L")" + path.substr(cut);
}

// A folder kept open while the next files share it: a run's files come
// back in the order they left, folder by folder.
class OpenFolder {
  public:
    OpenFolder() = default;
    ~OpenFolder() { SystemTree().Close(handle_); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The folder, made first (with any missing folder above it) when make is set.
    FileTree::Handle At(const std::wstring& path, bool make) {
        // A failed open leaves handle_ at 0, so the same path is tried again on the next call
        // instead of being served from the cache.
        if (handle_ != 0 && path == path_) {
            return handle_;
        }
        SystemTree().Close(handle_);
        path_ = path;
        handle_ = !make || MakeFolders(path) ? OpenFolderForMoves(path) : 0;
        return handle_;
    }

  private:
    std::wstring path_;
    FileTree::Handle handle_ = 0;
};

// Moves a file by handle from a quarantine folder back into its place, or
// beside it when the place is taken; never over anything, never a copy.
class FileReturn {
  public:
    // stored: "<number of the hundred>\<number>" in the run's folder. The
    // path the file went to (without a "\\?\" prefix), or "".
    std::wstring MoveBack(const std::wstring& runFolder, const FileName& stored, const std::wstring& place) {
        const std::size_t storedSeparator = stored.find(u'\\');
        const std::size_t separator = place.find_last_of(L'\\');
        // Both paths must contain a separator, to split off the stored subfolder and the original
        // folder.
        if (storedSeparator == FileName::npos || separator == std::wstring::npos) {
            return L"";
        }
        // The quarantine side is never created. Only the destination folder is rebuilt if it is
        // missing.
        const FileTree::Handle from =
            quarantine_.At(runFolder + L"\\" + Wide(stored.substr(0, storedSeparator)), false);
        const std::wstring folder = place.substr(0, separator);
        const FileTree::Handle into = original_.At(folder, true);
        if (from == 0 || into == 0) {
            return L"";
        }
        TreeEntry entry;
        entry.name = stored.substr(storedSeparator + 1);
        const std::wstring name = place.substr(separator + 1);
        // Number 0 is the original name. After that comes "name (1)" through "name (999)", each
        // tried only after the previous name was found taken.
        for (int number = 0; number <= 999; ++number) {
            const std::wstring target = number == 0 ? name : NumberedPath(name, number);
            // The predicate passed accepts any FileTimes.
            if (SystemTree().MoveChildFile(from, entry, into, Name(target),
                                           [](const FileTimes&) { return true; })) {
                return PlainPath(Name(folder + L"\\" + target));
            }
            // A failed move where the target does not exist means the cause is something other
            // than the name, so further numbers would not help.
            if (GetFileAttributesW((folder + L"\\" + target).c_str()) == INVALID_FILE_ATTRIBUTES) {
                return L""; // not taken: the move itself failed
            }
        }
        return L"";
    }

  private:
    OpenFolder quarantine_;
    OpenFolder original_;
};

// Named with or without the "\\?\" prefix, letter case aside.
bool IsNamed(const FileName& original, const std::vector<FileName>& only) {
    // An empty list selects every held file.
    if (only.empty()) {
        return true;
    }
    // Both sides go through PlainPath and FoldCase. Example: "\\?\C:\A.txt" matches "c:\a.txt".
    const auto folded = [](const FileName& path) { return FoldCase(Utf16ToUtf8(Name(PlainPath(path)))); };
    const std::string wanted = folded(original);
    return std::any_of(only.begin(), only.end(),
                       [&](const FileName& name) { return folded(name) == wanted; });
}

bool RemoveRunFolder(const std::wstring& folder) {
    PlainDeletion deletion(true);
    const Walk walk{SystemTree(), deletion, nullptr, nullptr};
    // Only a walk that ends as Done counts as removed. A partial removal returns false.
    return RemoveTree(walk, Name(folder), ToGbk(folder), false).outcome == WalkOutcome::Done;
}

} // namespace

std::uint64_t QuarantineRun::HeldBytes() const {
    // Starting from std::uint64_t{0} keeps the whole sum in 64 bits.
    return std::accumulate(held.begin(), held.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const QuarantinedFile& file) { return sum + file.size; });
}

std::vector<std::wstring> QuarantineVolumes(const QuarantineSystem& system) {
    std::vector<std::wstring> roots;
    for (const std::wstring& path : system.VolumePaths()) {
        const UINT type = system.DriveType(path);
        // The same drive types Make accepts when creating a quarantine, so listing and creating
        // cover the same volumes.
        if (type == DRIVE_FIXED || type == DRIVE_REMOVABLE) {
            roots.push_back(path);
        }
    }
    return roots;
}

std::vector<std::string> QuarantineFolderTree() {
    std::vector<std::string> folders;
    const auto addFoldersIn = [&folders](const std::wstring& folder) {
        for (const WIN32_FIND_DATAW& entry : ListFolder(folder)) {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                folders.push_back(ToGbk(folder + L"\\" + entry.cFileName));
            }
        }
    };
    for (const std::wstring& root : QuarantineVolumes()) {
        const std::wstring top = root + kQuarantineFolderName;
        // A volume without the top folder adds nothing, not even its user folder.
        if (GetFileAttributesW(top.c_str()) != INVALID_FILE_ATTRIBUTES) {
            folders.push_back(ToGbk(top));
            addFoldersIn(top);
            addFoldersIn(UserQuarantineOn(root));
        }
    }
    return folders;
}

std::vector<QuarantineRun> ListQuarantineRuns(const std::vector<std::wstring>& volumeRoots,
                                              const QuarantineSystem& system) {
    std::vector<QuarantineRun> runs;
    for (const std::wstring& root : volumeRoots) {
        const std::wstring user = TrustedUserQuarantine(root, system);
        for (const WIN32_FIND_DATAW& entry :
             user.empty() ? std::vector<WIN32_FIND_DATAW>() : ListFolder(user)) {
            // Links inside the user folder are skipped, so a reparse point is never read as a run.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                runs.push_back(ReadRun(user + L"\\" + entry.cFileName, entry));
            }
        }
    }
    // Stable sorting keeps runs with equal names in volume order.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const QuarantineRun& a, const QuarantineRun& b) { return a.name < b.name; });
    return runs;
}

std::string LocalTimeText(std::uint64_t ticks) {
    // Splits the ticks back into the low and high 32 bits of a FILETIME.
    FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) {
        return "?";
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond);
    return text;
}

std::vector<RestoredFile> RestoreFiles(const QuarantineRun& run, const std::vector<FileName>& only) {
    std::vector<RestoredFile> restored;
    // Counts the held files not yet given back. Files left out by only are never subtracted.
    std::size_t left = run.held.size();
    {
        FileReturn back; // its folders closed before the run's folder goes
        for (const QuarantinedFile& file : run.held) {
            if (IsNamed(file.original, only)) {
                restored.push_back(
                    {file.original, back.MoveBack(run.folder, file.stored, Wide(file.original))});
                // Example: a run holding 3 files restored with only two of them named, both moved,
                // leaves left at 1, so the folder stays.
                left -= restored.back().restoredAs.empty() ? 0 : 1;
            }
        }
    }
    if (left == 0) {
        RemoveRunFolder(run.folder);
    }
    return restored;
}

int PurgeQuarantine(const std::vector<QuarantineRun>& runs, std::optional<int> olderThanDays) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    int removed = 0;
    for (const QuarantineRun& run : runs) {
        // A run made "later" than now (the clock was set back) is not old.
        const bool old =
            !olderThanDays || (Ticks(now) > run.created &&
                               Ticks(now) - run.created > std::uint64_t(*olderThanDays) * kTicksPerDay);
        // Only runs whose folder is fully removed are counted.
        if (old && RemoveRunFolder(run.folder)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace zc
