#pragma once
// What a check of a Winapp2 file reports: one finding per fault, with the
// entry and the key it is in.
#include <string>

namespace zc::winapp2 {

enum class Problem {
    // The file and its lines.
    TooLarge,         // over 16 MiB: not read
    NotWinapp2,       // no entry with a FileKey or RegKey
    NotUtf8,          // bytes that are not UTF-8 (read as U+FFFD)
    TextOutsideEntry, // a key before the first entry
    BrokenHeader,     // "[Name" without "]", or "[]"
    NameWithoutMark,  // a name not ending in " *"
    DuplicateName,    // the name of an earlier entry, compared without case
    LineWithoutKey,   // no "=" in the line
    // Keys.
    UnknownKey,
    KeyCase,          // "filekey1" for "FileKey1"
    MissingNumber,    // "FileKey=" where numbers are due
    NumberOutOfOrder, // FileKey3 after FileKey1: the detail names the label expected
    RepeatedKey,      // a second LangSecRef, Section, Warning or DetectOS
    EmptyValue,
    // Values.
    BadLangSecRef, // not a number
    TwoCategories, // both LangSecRef and Section
    NoCategory,
    BadVersionRange, // DetectOS
    UnknownRoot,     // a registry key with an unknown root or an empty part
    MissingMasks,    // a FileKey without its masks field
    UnknownFlag,     // a FileKey's third field not RECURSE or REMOVESELF
    ExtraFields,     // more "|" fields than the key has
    EmptyPath,
    DotPart,           // a "." or ".." part in a path: it would leave the folder named
    MaskWithSeparator, // a mask holding "\" or "/": it would reach into other folders
    EmptyValueName,    // a RegKey "key|" with nothing after "|"
    UnknownExcludeKind,
    MissingExcludeName, // ExcludeKey FILE without its file name
    NothingToDelete,    // an entry without FileKeys or RegKeys
    UnknownVariable,    // a path names a variable this machine does not know: the detail names it
    // What only this cleaner's guards decide; the detail names the target.
    PathRefused,     // a FileKey the deletion guard refuses here
    RegistryRefused, // a RegKey the registry guard refuses
    // No fault: a FileKey that reaches a person's folders with a mask that
    // takes files by wildcards alone; the detail names the folder.
    ReachesPersonal,
};

struct Finding {
    std::u16string entry; // "" for lines outside every entry
    std::u16string key;   // the key's name as written, "" for the entry or a line
    int line = 0;         // 1-based; 0 for the whole file
    Problem problem;
    std::u16string detail; // the expected label, the unknown variable, ...

    bool operator==(const Finding& other) const {
        return entry == other.entry && key == other.key && line == other.line && problem == other.problem &&
               detail == other.detail;
    }
};

// A short sentence: what is wrong.
std::u16string ExplanationOf(Problem problem);
// "第12行 [Google Chrome Cache *] FileKey4：" + the explanation (+ "：" + the
// detail); a finding on the whole file has no line.
std::u16string FindingText(const Finding& finding);

} // namespace zc::winapp2
