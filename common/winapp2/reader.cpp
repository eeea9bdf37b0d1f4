/*
 * Reads a Winapp2 file line by line into a Library of entries and findings. ReadWinapp2 drives a
 * LineReader that drops a UTF-8 byte order mark and line endings, skips blank and ";" lines, opens
 * an EntryReader at each "[" header and hands it every "key=value" line. EntryReader splits each
 * key into a name and trailing digits, looks the name up case-insensitively in kKeyKinds, checks
 * numbering and repeats, and parses the value into its Entry. All findings go into the Library's
 * one vector. Finish must run once per kept entry, after its last line: it adds entry-level
 * findings and sorts that entry's findings by line.
 */
#include "common/winapp2/reader.h"

#include "common/utf8_text.h"
#include "common/winapp2/key_values.h"
#include "common/winapp2/text16.h"

#include <algorithm>
#include <map>
#include <set>

namespace zc::winapp2 {
namespace {

// What a key name maps to; Ignored keys are accepted and dropped without any finding.
enum class KeyType {
    LangSecRef,
    Section,
    Warning,
    Detect,
    DetectFile,
    DetectOS,
    SpecialDetect,
    FileKey,
    RegKey,
    ExcludeKey,
    Ignored,
};

// None makes any trailing digits an UnknownKey, Optional lets a single key of the type go without
// a number, Required reports MissingNumber for every key without one.
enum class Numbering { None, Optional, Required };

struct KeyKind {
    KeyType type;
    std::u16string_view name;
    Numbering numbering;
};

// The spelling here is the expected case: a key matched only without regard to case is still read
// but gets KeyCase. Lookup uses the name before the trailing digits, so "FileKey12" finds
// "FileKey".
constexpr KeyKind kKeyKinds[] = {
    {KeyType::LangSecRef, u"LangSecRef", Numbering::None},
    {KeyType::Section, u"Section", Numbering::None},
    {KeyType::Warning, u"Warning", Numbering::None},
    {KeyType::Detect, u"Detect", Numbering::Optional},
    {KeyType::DetectFile, u"DetectFile", Numbering::Optional},
    {KeyType::DetectOS, u"DetectOS", Numbering::None},
    {KeyType::SpecialDetect, u"SpecialDetect", Numbering::None},
    {KeyType::FileKey, u"FileKey", Numbering::Required},
    {KeyType::RegKey, u"RegKey", Numbering::Required},
    {KeyType::ExcludeKey, u"ExcludeKey", Numbering::Required},
    // Keys of another cleaner that mean nothing here.
    {KeyType::Ignored, u"Default", Numbering::None},
    {KeyType::Ignored, u"ID", Numbering::None},
    {KeyType::Ignored, u"Author", Numbering::None},
    {KeyType::Ignored, u"Tags", Numbering::None},
};

// Linear scan; the first case-insensitive match wins, and a name not in the table gives null.
const KeyKind* FindKeyKind(std::u16string_view name) {
    for (const KeyKind& kind : kKeyKinds) {
        if (EqualsIgnoringCase(kind.name, name)) {
            return &kind;
        }
    }
    return nullptr;
}

// Truncates each code unit to one char, so it is correct only for ASCII; callers pass key names
// and digits.
std::string Narrow(std::u16string_view ascii) {
    return std::string(ascii.begin(), ascii.end());
}

// Drops spaces and tabs at both ends; "  a b\t" gives "a b", and an empty or all-blank text gives
// an empty view.
std::u16string_view Trim(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

// The numbering of one type of key so far in an entry.
struct Numbers {
    // Every key of the type counts, numbered or not.
    int keys = 0;
    // The next key must carry previous + 1; an unnumbered key advances it too.
    long previous = 0;
    // The first key of a type with optional numbers when it has none: a
    // fault only once a second key of the type comes.
    std::u16string unnumbered;
    // Kept so the unnumbered key can be reported at its own line when the second key arrives.
    int unnumberedLine = 0;
};

// Builds one Entry and appends findings tagged with its name to the caller's vector, which it
// holds by reference and which must outlive it. firstFinding_ marks where this entry's findings
// begin, so Finish sorts only those.
class EntryReader {
  public:
    EntryReader(std::u16string name, int line, std::vector<Finding>& findings)
        : findings_(findings), firstFinding_(findings.size()) {
        entry_.name = std::move(name);
        entry_.line = line;
    }

    void Read(std::u16string_view key, std::u16string_view value, int line);
    // For lines that carry no key, such as a line without "=".
    void ReportLine(int line, Problem problem) { Report(line, u"", problem); }
    Entry Finish();

  private:
    // The key is stored as written in the file, not in its table spelling.
    void Report(int line, std::u16string_view key, Problem problem, std::u16string detail = {}) {
        findings_.push_back({entry_.name, std::u16string(key), line, problem, std::move(detail)});
    }
    void ReadValue(KeyType type, const std::string& label, std::u16string_view value, int line,
                   std::u16string_view key);
    // A key whose value is empty still counts where leaving it out would make
    // the entry do more: a detection key never matches, a lost exclusion
    // stops the entry.
    void RecordEmpty(KeyType type, const std::string& label, int line);
    // Each number one above the one before (the first one 1); a key of a type
    // with optional numbers may go without one when it is the only one.
    void CheckNumber(const KeyKind& kind, std::u16string_view key, std::u16string_view digits, int line);

    Entry entry_;
    std::vector<Finding>& findings_;
    const size_t firstFinding_;
    // Numbering state kept separately for each numbered key type.
    std::map<KeyType, Numbers> numbers_;
    // Set by the first non-empty value of the key; an empty value leaves these false, so an entry
    // with only "Section=" still gets NoCategory.
    bool hasLangSecRef_ = false;
    bool hasSection_ = false;
    bool hasWarning_ = false;
};

// Order matters: unknown keys and Ignored keys stop before numbering, and numbering is checked
// before the value, so an empty or malformed value still takes its place in the sequence.
void EntryReader::Read(std::u16string_view key, std::u16string_view value, int line) {
    // For a key of only digits find_last_not_of gives npos, and npos + 1 wraps to 0: the name is
    // empty, lookup fails and the key is UnknownKey. For "FileKey12" digitsAt is 7, name
    // "FileKey", digits "12".
    const size_t digitsAt = key.find_last_not_of(u"0123456789") + 1;
    const std::u16string_view name = key.substr(0, digitsAt);
    const std::u16string_view digits = key.substr(digitsAt);
    const KeyKind* kind = FindKeyKind(name);
    // "Section2" is UnknownKey because Section takes no number.
    if (kind == nullptr || (kind->numbering == Numbering::None && !digits.empty())) {
        Report(line, key, Problem::UnknownKey);
        return;
    }
    if (kind->type == KeyType::Ignored) {
        return;
    }
    if (name != kind->name) {
        Report(line, key, Problem::KeyCase);
    }
    if (kind->numbering != Numbering::None) {
        CheckNumber(*kind, key, digits, line);
    }
    // The table spelling plus the digits as written: "filekey01" gets the label "FileKey01".
    const std::string label = Narrow(kind->name) + Narrow(digits);
    // An empty value is never parsed; RecordEmpty decides whether it still leaves a trace.
    if (value.empty()) {
        Report(line, key, Problem::EmptyValue);
        RecordEmpty(kind->type, label, line);
        return;
    }
    ReadValue(kind->type, label, value, line, key);
}

void EntryReader::ReadValue(KeyType type, const std::string& label, std::u16string_view value, int line,
                            std::u16string_view key) {
    switch (type) {
    case KeyType::LangSecRef:
    case KeyType::Section:
    case KeyType::Warning: {
        // A reference to the flag of this type, so one repeat check serves all three keys.
        bool& seen = type == KeyType::LangSecRef ? hasLangSecRef_
                     : type == KeyType::Section  ? hasSection_
                                                 : hasWarning_;
        if (seen) {
            Report(line, key, Problem::RepeatedKey);
            return;
        }
        seen = true;
        if (type == KeyType::Warning) {
            entry_.warning = value;
        } else if (type == KeyType::Section) {
            entry_.category.section = value;
        } else if (value.size() <= 9 && value.find_first_not_of(u"0123456789") == std::u16string_view::npos) {
            entry_.category.langSecRef = std::stoi(Narrow(value));
        } else {
            Report(line, key, Problem::BadLangSecRef);
        }
        return;
    }
    case KeyType::Detect: {
        const std::optional<RegistryPath> path = ParseRegistryPath(value);
        // A Detect with an unknown root is still recorded, with no path, the same as an empty
        // Detect in RecordEmpty.
        if (!path) {
            Report(line, key, Problem::UnknownRoot);
        }
        entry_.detects.push_back({label, line, path});
        return;
    }
    case KeyType::DetectFile:
        entry_.detectFiles.push_back({label, line, std::u16string(value)});
        return;
    case KeyType::DetectOS: {
        // A second DetectOS is a repeat even when the first was empty, because RecordEmpty also
        // sets detectOs.
        if (entry_.detectOs) {
            Report(line, key, Problem::RepeatedKey);
            return;
        }
        VersionRange range;
        if (const std::optional<Problem> problem = ParseVersionRange(value, range)) {
            Report(line, key, *problem);
            // A range that fails to parse is replaced by the value an empty DetectOS gets.
            range = VersionRange{false, std::nullopt, std::nullopt};
        }
        entry_.detectOs = range;
        return;
    }
    case KeyType::SpecialDetect:
        entry_.specialDetects.emplace_back(value);
        return;
    case KeyType::FileKey: {
        FileKey fileKey{label, line, {}, {}, FileKeyFlag::None};
        // Unlike Detect, a FileKey or RegKey that fails to parse is dropped, so an entry whose
        // only FileKey is malformed ends with NothingToDelete.
        if (const std::optional<Problem> problem = ParseFileKey(value, fileKey)) {
            Report(line, key, *problem);
        } else {
            entry_.fileKeys.push_back(std::move(fileKey));
        }
        return;
    }
    case KeyType::RegKey: {
        RegKey regKey{label, line, {}, std::nullopt};
        if (const std::optional<Problem> problem = ParseRegKey(value, regKey)) {
            Report(line, key, *problem);
        } else {
            entry_.regKeys.push_back(std::move(regKey));
        }
        return;
    }
    case KeyType::ExcludeKey: {
        ExcludeKey excludeKey;
        excludeKey.label = label;
        excludeKey.line = line;
        if (const std::optional<Problem> problem = ParseExcludeKey(value, excludeKey)) {
            Report(line, key, *problem);
            // The same flag an empty ExcludeKey sets.
            entry_.lostExclusion = true;
        } else {
            entry_.excludeKeys.push_back(std::move(excludeKey));
        }
        return;
    }
    case KeyType::Ignored:
        return;
    }
}

// Empty FileKey, RegKey, SpecialDetect, LangSecRef, Section and Warning values leave nothing
// beyond the EmptyValue finding.
void EntryReader::RecordEmpty(KeyType type, const std::string& label, int line) {
    if (type == KeyType::Detect) {
        entry_.detects.push_back({label, line, std::nullopt});
    } else if (type == KeyType::DetectFile) {
        entry_.detectFiles.push_back({label, line, u""});
    } else if (type == KeyType::DetectOS && !entry_.detectOs) {
        entry_.detectOs = VersionRange{false, std::nullopt, std::nullopt};
    } else if (type == KeyType::ExcludeKey) {
        entry_.lostExclusion = true;
    }
}

// "Detect" then "Detect2": the first is stored as unnumbered with previous 1; the second raises
// keys to 2, reports MissingNumber for the first at its own line, and 2 equals previous + 1.
// "FileKey1" then "FileKey3" gives NumberOutOfOrder with the detail "FileKey2".
void EntryReader::CheckNumber(const KeyKind& kind, std::u16string_view key, std::u16string_view digits,
                              int line) {
    Numbers& numbers = numbers_[kind.type];
    ++numbers.keys;
    // The late report happens once, exactly when the second key of the type arrives.
    if (numbers.keys == 2 && !numbers.unnumbered.empty()) {
        Report(numbers.unnumberedLine, numbers.unnumbered, Problem::MissingNumber);
    }
    if (digits.empty()) {
        if (kind.numbering == Numbering::Required || numbers.keys > 1) {
            Report(line, key, Problem::MissingNumber);
        } else {
            numbers.unnumbered = key;
            numbers.unnumberedLine = line;
        }
        ++numbers.previous;
        return;
    }
    // More than nine digits is clamped so stol cannot overflow; leading zeros are accepted, "01"
    // reads as 1.
    const long number = digits.size() > 9 ? 999999999L : std::stol(Narrow(digits));
    if (number != numbers.previous + 1) {
        Report(line, key, Problem::NumberOutOfOrder,
               std::u16string(kind.name) + Widen(std::to_string(numbers.previous + 1)));
    }
    // Following the key's own number means one gap gives one finding, not one for each later key.
    numbers.previous = number;
}

// Entry-level findings use the header line and an empty key. When both categories are present
// langSecRef is reset to 0.
Entry EntryReader::Finish() {
    if (hasLangSecRef_ && hasSection_) {
        Report(entry_.line, u"", Problem::TwoCategories);
        entry_.category.langSecRef = 0;
    } else if (!hasLangSecRef_ && !hasSection_) {
        Report(entry_.line, u"", Problem::NoCategory);
    }
    if (entry_.fileKeys.empty() && entry_.regKeys.empty()) {
        Report(entry_.line, u"", Problem::NothingToDelete);
    }
    // The stable sort keeps findings of one line in the order reported and moves late
    // MissingNumber reports to their line. The range also holds findings ReadWinapp2 appended
    // directly while this entry was open, such as header and NotUtf8 findings.
    std::stable_sort(findings_.begin() + firstFinding_, findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    // entry_ is moved out, so Finish is called only once per reader.
    return std::move(entry_);
}

// The lines of the file, with their numbers, as UTF-16.
class LineReader {
  public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {
        // The byte order mark is dropped only at the very start of the text.
        if (bytes_.substr(0, 3) == "\xEF\xBB\xBF") {
            bytes_.remove_prefix(3);
        }
    }

    // A final "\n" yields no empty last line: "a\n" gives one line. wellFormed comes from
    // Utf8ToUtf16 for that line only.
    bool Next(std::u16string& line, bool& wellFormed) {
        if (bytes_.empty()) {
            return false;
        }
        const size_t end = bytes_.find('\n');
        std::string_view bytes = bytes_.substr(0, end);
        bytes_.remove_prefix(end == std::string_view::npos ? bytes_.size() : end + 1);
        // Handles CR LF and LF; a CR elsewhere in a line stays in it.
        if (!bytes.empty() && bytes.back() == '\r') {
            bytes.remove_suffix(1);
        }
        Utf8ToUtf16(bytes, line, wellFormed);
        // Lines are numbered from 1, blank and comment lines included.
        ++number_;
        return true;
    }

    int Number() const { return number_; }

  private:
    std::string_view bytes_;
    int number_ = 0;
};

} // namespace

Library ReadWinapp2(std::string_view bytes) {
    Library library;
    // A file that is too large yields no entries and no findings.
    if (bytes.size() > kLargestFile) {
        library.status = ReadStatus::TooLarge;
        return library;
    }
    std::optional<EntryReader> entry;
    bool keepEntry = false;
    // Case-folded names of kept entries; a duplicate is reported but both entries are kept.
    std::set<std::u16string> foldedNames;
    // An entry with a broken header is never finished: its keys are lost, but findings it reported
    // stay in library.findings, unsorted.
    const auto finishEntry = [&] {
        if (entry && keepEntry) {
            library.entries.push_back(entry->Finish());
        }
    };

    LineReader lines(bytes);
    std::u16string text;
    bool wellFormed;
    while (lines.Next(text, wellFormed)) {
        const int number = lines.Number();
        const std::u16string_view line = Trim(text);
        // The line is still processed after a NotUtf8 finding.
        if (!wellFormed) {
            library.findings.push_back({u"", u"", number, Problem::NotUtf8, {}});
        }
        // Tested after trimming, so an indented ";" line is a comment; blank lines do not close an
        // entry.
        if (line.empty() || line.front() == u';') {
            continue;
        }
        if (line.front() == u'[') {
            finishEntry();
            // "[" alone and "[abc" are not closed ("[abc" gives the name "abc"); "[]" is closed
            // but its name is empty, so all three are BrokenHeader.
            const bool closed = line.size() >= 2 && line.back() == u']';
            const std::u16string name(line.substr(1, closed ? line.size() - 2 : std::u16string_view::npos));
            // An entry whose header cannot be read still takes its keys, so
            // that they never join the entry before it; it is left out.
            entry.emplace(name, number, library.findings);
            keepEntry = closed && !Trim(name).empty();
            if (!keepEntry) {
                library.findings.push_back({name, u"", number, Problem::BrokenHeader, {}});
                continue;
            }
            // A name not ending in " *" is reported but the entry is still kept.
            if (name.size() < 2 || name.substr(name.size() - 2) != u" *") {
                library.findings.push_back({name, u"", number, Problem::NameWithoutMark, {}});
            }
            if (!foldedNames.insert(FoldCase(name)).second) {
                library.findings.push_back({name, u"", number, Problem::DuplicateName, {}});
            }
            continue;
        }
        const size_t equals = line.find(u'=');
        // Only text before the first header counts as outside an entry; after a broken header,
        // lines go to that entry.
        if (!entry) {
            library.findings.push_back({u"", u"", number, Problem::TextOutsideEntry, {}});
        } else if (equals == std::u16string_view::npos || Trim(line.substr(0, equals)).empty()) {
            entry->ReportLine(number, Problem::LineWithoutKey);
        } else {
            // The value starts after the first "=", so "a=b=c" reads key "a" with value "b=c".
            entry->Read(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), number);
        }
    }
    finishEntry();

    // An empty file, or one with no kept entry holding a FileKey or RegKey, is NotWinapp2; entries
    // and findings are still returned.
    bool deletesSomething = false;
    for (const Entry& read : library.entries) {
        deletesSomething = deletesSomething || !read.fileKeys.empty() || !read.regKeys.empty();
    }
    if (!deletesSomething) {
        library.status = ReadStatus::NotWinapp2;
    }
    return library;
}

} // namespace zc::winapp2
