#pragma once
// A Winapp2 entry as read from the file: what it deletes, what keeps it
// from deleting, and when it applies. Paths are templates: variables and
// wildcards stay as written until a machine is asked (variables.h,
// detection.h). Every key carries its label ("FileKey3": the key's name with
// the number as the file writes it) and its line, for the lines that report
// on it.
#include "common/winapp2/registry_path.h"

#include <optional>
#include <string>
#include <vector>

namespace zc::winapp2 {

struct Category {
    int langSecRef = 0;     // 0 when the entry gives none or a Section
    std::u16string section; // Section=, which takes the place of LangSecRef
};

// "Applications" for 3021 and the other known numbers, the number itself
// for an unknown one, the Section's text for a named category.
std::u16string CategoryName(const Category& category);

// Detect: a registry key that must exist.
struct RegistryDetect {
    std::string label;
    int line = 0;
    std::optional<RegistryPath> key; // none when the value is malformed: never matches
};

// DetectFile: a file or folder that must exist.
struct FileDetect {
    std::string label;
    int line = 0;
    std::u16string path;
};

struct WindowsVersion {
    int major = 0;
    int minor = 0;
};

// DetectOS: the Windows versions the entry is meant for, bounds inclusive.
struct VersionRange {
    bool wellFormed = true; // a malformed range matches no Windows
    std::optional<WindowsVersion> lowest;
    std::optional<WindowsVersion> highest;
};

enum class FileKeyFlag { None, Recurse, RemoveSelf };

// Files matching any mask in every folder the path names: directly in it
// (None), in it and all below it (Recurse), and Recurse followed by the
// removal of the folders left empty, the named folder included (RemoveSelf).
struct FileKey {
    std::string label;
    int line = 0;
    std::u16string path;               // a folder; may hold variables and wildcards
    std::vector<std::u16string> masks; // never empty, no mask empty
    FileKeyFlag flag = FileKeyFlag::None;
};

// A registry key with everything below it, or only one value of the key.
struct RegKey {
    std::string label;
    int line = 0;
    RegistryPath key;
    std::optional<std::u16string> valueName;
};

enum class ExcludeKind {
    File,     // one file, by its literal name, in the folder
    Path,     // files matching the masks in the folder and below it; all of them when there is no mask
    Registry, // a key and everything below it
};

struct ExcludeKey {
    std::string label;
    int line = 0;
    ExcludeKind kind = ExcludeKind::File;
    std::u16string folder;             // File and Path: may hold variables and wildcards
    std::vector<std::u16string> names; // File: the one name; Path: the masks
    std::optional<RegistryPath> key;   // Registry
};

struct Entry {
    std::u16string name; // with its final " *"
    int line = 0;        // of the header, 1-based
    Category category;
    std::u16string warning; // the user must accept it before the entry is switched on

    std::vector<RegistryDetect> detects;
    std::vector<FileDetect> detectFiles;
    std::vector<std::u16string> specialDetects; // never match here
    std::optional<VersionRange> detectOs;

    std::vector<FileKey> fileKeys;
    std::vector<RegKey> regKeys;
    std::vector<ExcludeKey> excludeKeys;
    // An ExcludeKey was malformed and is missing from excludeKeys: running the
    // entry could delete what its author meant to keep, so it must not run.
    // (An ExcludeKey whose folder names a variable the machine lacks is the
    // same on that machine.)
    bool lostExclusion = false;

    bool HasDetectionKeys() const {
        return !detects.empty() || !detectFiles.empty() || !specialDetects.empty();
    }
};

} // namespace zc::winapp2
