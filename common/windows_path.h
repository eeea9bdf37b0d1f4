#pragma once
// Paths read the way Windows resolves them before it touches anything.
#include <string>

namespace zc {

enum class PathForm {
    Empty,
    Relative,      // "Temp\x": relative to the current directory
    RootRelative,  // "\Temp": on the current directory's drive
    DriveRelative, // "C:Temp" or "C:": relative to drive C's current directory
    Device,        // "\\.\X"; "\\?\" forms that name no drive or share or are
                   // not in resolved form; a path with a name no file may have
                   // (a control character, one of < > : " |, or a lead byte
                   // before a byte that cannot follow it) or wildcards before
                   // its last part
    Drive,         // "C:\..."
    Share,         // "\\server\share\..."
};

template <typename Text> struct BasicWindowsPath {
    PathForm form = PathForm::Empty;
    // For Drive and Share: the path with "/" read as "\", runs of separators
    // as one, "." and ".." parts applied (never above the drive or share
    // root), a "\\?\" or "\\?\UNC\" prefix removed, the final dot of a part
    // that a separator follows and the final dots and blanks of the last part
    // removed ("*." keeps its dot) and the drive letter in upper case. A
    // drive root ends in "\" ("C:\"), a share root does not
    // ("\\server\share"), nothing else does. For the other forms: the path
    // as given.
    Text text;

    bool IsFullyQualified() const { return form == PathForm::Drive || form == PathForm::Share; }
    // "C:\" or "\\server\share".
    bool IsVolumeRoot() const { return IsFullyQualified() && partsBelowRoot == 0; }

    int partsBelowRoot = 0;
    // The path ended in a separator ("C:\\Temp\\").
    bool endsInSeparator = false;
};

using WindowsPath = BasicWindowsPath<std::string>;
using WideWindowsPath = BasicWindowsPath<std::u16string>;

// GBK text: the second byte of a double-byte character is never a separator.
WindowsPath ReadWindowsPath(const std::string& path);
// UTF-16 text, read the same way: Windows gives no character outside ASCII a
// meaning when it reads a path, so those are carried through unchanged.
WideWindowsPath ReadWindowsPath(const std::u16string& path);

// True when the path is a drive path that reading would not change but for a
// final separator ("C:\\Temp\\a.log", "C:\\Temp\\"): an upper-case drive letter,
// no "/", no empty, "." or ".." part, no part ending in a dot or a blank, no
// name that no file may have. One pass over the bytes, for paths built from
// a read path and listed names.
bool IsResolvedDrivePath(const std::string& path);

} // namespace zc
