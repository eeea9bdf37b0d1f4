// The Winapp2 reader, variables, detection and check on arbitrary bytes:
// every key that reaches an entry is in the shape the deletion relies on
// (a path without "." or ".." parts, masks that name files in that folder,
// a value name that is not empty), the status agrees with the entries, and
// on a machine where nothing exists exactly the entries without detection
// keys apply.
#include "common/utf8_text.h"
#include "common/winapp2/check.h"
#include "common/winapp2/detection.h"
#include "common/winapp2/key_values.h"
#include "common/winapp2/reader.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace zc::winapp2;

// A machine with both Program Files folders and nothing else on it.
class EmptyMachine : public FolderSource, public DetectionProbe {
  public:
    std::vector<std::u16string> FoldersOf(Folder folder) override {
        if (folder == Folder::ProgramFiles || folder == Folder::CommonProgramFiles) {
            return {u"C:\\Program Files", u"C:\\Program Files (x86)"};
        }
        return {u"C:\\Users\\Ann"};
    }
    std::optional<std::u16string> Environment(std::u16string_view name) override {
        return name == u"Temp" ? std::optional<std::u16string>(u"C:\\Temp") : std::nullopt;
    }
    Presence RegistryKey(const RegistryPath&) override { return Presence::Missing; }
    Presence Path(const std::u16string&) override { return Presence::Missing; }
    FolderListing List(const std::u16string&) override { return {}; }
    WindowsVersion Version() override { return {10, 0}; }
};

bool HasDotPart(const std::u16string& path) {
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find_first_of(u"\\/", start);
        end = end == std::u16string::npos ? path.size() : end;
        const std::u16string_view part(path.data() + start, end - start);
        if (part == u"." || part == u"..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

void CheckFileKey(const FileKey& key) {
    FUZZ_CHECK(key.label.rfind("FileKey", 0) == 0);
    FUZZ_CHECK(!key.path.empty() && !HasDotPart(key.path));
    FUZZ_CHECK(!key.masks.empty());
    for (const std::u16string& mask : key.masks) {
        FUZZ_CHECK(!mask.empty() && mask.find_first_of(u"\\/;|") == std::u16string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool wellFormed;
    const std::u16string text = zc::Utf8ToUtf16(bytes, wellFormed);
    if (wellFormed) {
        FUZZ_CHECK(zc::Utf16ToUtf8(text) == bytes);
    }

    const Library library = ReadWinapp2(bytes);
    FUZZ_CHECK(library.status != ReadStatus::TooLarge);
    bool deletesSomething = false;
    EmptyMachine machine;
    for (const Entry& entry : library.entries) {
        FUZZ_CHECK(entry.line >= 1);
        deletesSomething = deletesSomething || !entry.fileKeys.empty() || !entry.regKeys.empty();
        for (const FileKey& key : entry.fileKeys) {
            CheckFileKey(key);
            for (const std::u16string& path : ExpandVariables(key.path, machine).paths) {
                FUZZ_CHECK(!HasDotPart(path)); // the machine's folders hold none
            }
        }
        for (const RegKey& key : entry.regKeys) {
            FUZZ_CHECK(!key.valueName || !key.valueName->empty());
            FUZZ_CHECK(key.key.keyPath.empty() ||
                       (key.key.keyPath.front() != u'\\' && key.key.keyPath.back() != u'\\'));
        }
        for (const ExcludeKey& key : entry.excludeKeys) {
            FUZZ_CHECK(key.kind == ExcludeKind::Registry ? key.key.has_value() : !key.folder.empty());
            FUZZ_CHECK(key.kind != ExcludeKind::File || key.names.size() == 1);
        }
        const bool versionHolds = !entry.detectOs || IsWithinVersionRange(*entry.detectOs, machine.Version());
        FUZZ_CHECK(EntryApplies(entry, machine, machine) == (versionHolds && !entry.HasDetectionKeys()));
    }
    FUZZ_CHECK((library.status == ReadStatus::Read) == deletesSomething);

    const std::vector<Finding> findings = CheckWinapp2(library, machine);
    FUZZ_CHECK(findings.size() >= library.findings.size());
    for (const Finding& finding : findings) {
        FUZZ_CHECK(!FindingText(finding).empty());
    }
    return 0;
}
