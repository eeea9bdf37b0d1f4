// Whether an entry applies: by registry key (with the 32-bit mirror of
// HKLM\Software), by file or folder (wildcards in any part, links never
// followed), by Windows version; access denied counts as present.
#include "common/winapp2/detection.h"
#include "common/winapp2/reader.h"
#include "tests/winapp2/fake_machine.h"

#include <gtest/gtest.h>

namespace zc::winapp2 {
namespace {

// Tests EntryApplies against a FakeMachine passed as both of its machine arguments. EntryOf wraps
// the keys under test in a minimal entry with a name, a LangSecRef and one FileKey, so only those
// keys decide. Machine builds a fresh machine holding fixed registry keys, files, folders, one
// folder link and refused locations. ExpectDetection runs a table of key texts against it. The
// tables cover registry keys with the WOW6432Node mirror, files and folders with wildcards, links
// and refusals, and how DetectOS combines with the other keys.
Entry EntryOf(const std::string& detectionKeys) {
    const Library library = ReadWinapp2("[E *]\nLangSecRef=3021\nFileKey1=%AppData%\\A|*\n" + detectionKeys);
    // EXPECT rather than ASSERT: with no entry, at(0) throws and the test still fails.
    EXPECT_EQ(library.entries.size(), 1u);
    return library.entries.at(0);
}

FakeMachine Machine() {
    FakeMachine machine;
    machine.folders[Folder::LocalAppData] = {u"C:\\Users\\Ann\\AppData\\Local"};
    // Two folders for one variable: Steam exists only under the second, so a path must be tried
    // under each.
    machine.folders[Folder::ProgramFiles] = {u"C:\\Program Files", u"C:\\Program Files (x86)"};
    machine.AddRegistryKey(u"HKCU\\Software\\Vendor\\App");
    // Old32 exists only below WOW6432Node, so HKLM\Software\Old32 can be found only through the
    // mirror.
    machine.AddRegistryKey(u"HKLM\\Software\\WOW6432Node\\Old32");
    machine.AddRegistryKey(u"HKLM\\Software\\Native64");
    machine.AddRegistryKey(u"HKCC\\Software\\Config");
    // Present only under HKCU's WOW6432Node, this shows that HKCU gets no mirror lookup.
    machine.AddRegistryKey(u"HKCU\\Software\\WOW6432Node\\UserApp");
    machine.AddRegistryKey(u"HKCR\\.vlc");
    // A refused key counts as present.
    machine.DenyRegistryKey(u"HKLM\\Software\\Locked");
    machine.AddFile(u"C:\\Users\\Ann\\AppData\\Local\\Vendor\\App\\settings.ini");
    machine.AddFolder(u"C:\\Users\\Ann\\AppData\\Local\\Google\\Chrome\\User Data\\Profile 1\\Cache");
    machine.AddFolder(u"C:\\Program Files (x86)\\Steam");
    // A link with a folder below it: wildcards must neither match the link nor descend through it.
    machine.AddFolderLink(u"C:\\Users\\Ann\\AppData\\Local\\Linked");
    machine.AddFolder(u"C:\\Users\\Ann\\AppData\\Local\\Linked\\Inside");
    // A refused folder counts as found, both as a plain path and when a listing through it is
    // refused.
    machine.DenyFolder(u"C:\\Users\\Ann\\AppData\\Local\\Secret");
    return machine;
}

struct DetectionCase {
    const char* keys;
    bool applies;
};

void ExpectDetection(const std::vector<DetectionCase>& cases) {
    for (const DetectionCase& c : cases) {
        // A fresh machine for each row, so no state carries over between rows.
        FakeMachine machine = Machine();
        // The newline ends the last key's line; c.keys names the failing row.
        EXPECT_EQ(EntryApplies(EntryOf(std::string(c.keys) + "\n"), machine, machine), c.applies) << c.keys;
    }
}

TEST(Winapp2Detection, MatchesRegistryKeys) {
    // Hive long names, other case and a final backslash still match; an unknown hive or an empty
    // value does not. With numbered keys, one found key is enough.
    ExpectDetection({
        {"Detect=HKCU\\Software\\Vendor\\App", true},
        {"Detect=HKEY_CURRENT_USER\\software\\vendor\\app\\", true},
        {"Detect=HKCU\\Software\\Vendor\\Missing", false},
        {"Detect=HKLM\\Software\\Old32", true}, // found in the 32-bit mirror
        {"Detect=HKLM\\SOFTWARE\\Native64", true},
        {"Detect=HKCU\\Software\\UserApp", false}, // HKCU has no mirror
        {"Detect=HKCC\\Software\\Config", false},  // HKCC never matches
        {"Detect=HKCR\\.vlc", true},
        {"Detect=HKLM\\Software\\Locked", true}, // access denied counts as present
        {"Detect=HKXX\\Software\\Vendor\\App", false},
        {"Detect=", false},
        {"Detect1=HKCU\\Software\\Nope\nDetect2=HKCU\\Software\\Vendor\\App", true},
    });
}

TEST(Winapp2Detection, LooksForTheMirrorOnlyBelowHklmSoftware) {
    FakeMachine machine = Machine();
    // The path as written is looked up first, then its form with WOW6432Node after HKLM\Software.
    EntryApplies(EntryOf("Detect=HKLM\\Software\\Missing\\Key\n"), machine, machine);
    EXPECT_EQ(machine.registryQueries,
              (std::vector<std::u16string>{u"HKLM\\Software\\Missing\\Key",
                                           u"HKLM\\Software\\WOW6432Node\\Missing\\Key"}));
    // Each of these gets a single query: a path already in the mirror, a path outside Software,
    // and Software itself with nothing below it.
    for (const char* key : {"Detect=HKLM\\Software\\WOW6432Node\\Missing", "Detect=HKLM\\System\\Missing",
                            "Detect=HKLM\\Software"}) {
        // The same machine is reused, so its log is cleared for each key.
        machine.registryQueries.clear();
        EntryApplies(EntryOf(std::string(key) + "\n"), machine, machine);
        EXPECT_EQ(machine.registryQueries.size(), 1u) << key;
    }
}

TEST(Winapp2Detection, MatchesFilesAndFolders) {
    // A final backslash asks for a folder. Text after "|" is not taken as a file name, an unknown
    // variable never matches, and neither does an empty value.
    ExpectDetection({
        {"DetectFile=%LocalAppData%\\Vendor\\App", true},
        {"DetectFile=%LocalAppData%\\Vendor\\App\\settings.ini", true},
        {"DetectFile=%LocalAppData%\\vendor\\APP\\", true},
        {"DetectFile=%LocalAppData%\\Vendor\\App\\settings.ini\\", false}, // a final "\" asks for a folder
        {"DetectFile=%LocalAppData%\\Vendor\\Other", false},
        {"DetectFile=%ProgramFiles%\\Steam", true}, // in the second Program Files folder
        {"DetectFile=%LocalAppData%\\Vendor\\App|settings.ini", false},
        {"DetectFile=%LocalAppData%\\Vendor\\App\\|", false},
        {"DetectFile=%Unknown%\\Vendor\\App", false},
        {"DetectFile=%LocalAppData%\\Secret", true}, // access denied
        {"DetectFile=", false},
    });
}

TEST(Winapp2Detection, MatchesWildcardsInAnyPart) {
    // Wildcards may sit in any segment: "?" matches one character, and two star segments in a row
    // also match. Listing below a file, matching or entering the link, and a drive wildcard all
    // fail.
    ExpectDetection({
        {"DetectFile=%LocalAppData%\\Vendor\\App\\*.ini", true},
        {"DetectFile=%LocalAppData%\\Vendor\\App\\*.ini\\", false}, // the match is a file
        {"DetectFile=%LocalAppData%\\Vendor\\App\\*.log", false},
        {"DetectFile=%LocalAppData%\\Google\\Chrome\\User Data\\*\\Cache", true},
        {"DetectFile=%LocalAppData%\\Google\\Chrome\\User Data\\Profile ?\\Cache\\", true},
        {"DetectFile=%LocalAppData%\\Google\\*\\*\\Profile 1", true},
        {"DetectFile=%LocalAppData%\\Google\\Chrome\\User Data\\*\\Code Cache", false},
        {"DetectFile=%LocalAppData%\\V*\\App\\settings.ini", true},
        {"DetectFile=%LocalAppData%\\V*\\App\\settings.ini\\", false},
        {"DetectFile=%LocalAppData%\\Vendor\\App\\settings.ini\\*", false}, // a file is no folder to list
        {"DetectFile=%LocalAppData%\\Link*", false},                        // a link never matches
        {"DetectFile=%LocalAppData%\\*\\Inside", false},                    // nor is it entered
        {"DetectFile=%LocalAppData%\\Secret\\*\\x", true},                  // a listing refused
        {"DetectFile=*:\\Users", false},
    });
}

TEST(Winapp2Detection, WindowsVersionAndKeyCombinations) {
    // Each row sets its own Windows version for the machine.
    const struct {
        const char* keys;
        WindowsVersion version;
        bool applies;
    } cases[] = {
        {"", {10, 0}, true}, // no detection key: the entry applies
        {"DetectOS=6.2|", {10, 0}, true},
        {"DetectOS=6.2|", {6, 1}, false},
        {"DetectOS=|6.3", {10, 0}, false},
        {"DetectOS=6.1|6.3\nDetect=HKCU\\Software\\Vendor\\App", {6, 3}, true},
        {"DetectOS=6.1|6.3\nDetect=HKCU\\Software\\Vendor\\App", {10, 0}, false},
        {"DetectOS=6.1|\nDetect=HKCU\\Software\\Nope", {10, 0}, false},
        {"DetectOS=garbage", {10, 0}, false},
        {"SpecialDetect=DET_CHROME", {10, 0}, false},
        {"SpecialDetect=DET_CHROME\nDetectFile=%LocalAppData%\\Vendor", {10, 0}, true},
        {"Detect=HKCU\\Software\\Nope\nDetectFile=%LocalAppData%\\Vendor", {10, 0}, true},
        {"Detect=HKCU\\Software\\Nope\nDetectFile=%LocalAppData%\\Nope", {10, 0}, false},
    };
    // The version is set after Machine(), so each row starts from the same machine.
    for (const auto& c : cases) {
        FakeMachine machine = Machine();
        machine.version = c.version;
        // DetectOS bounds are inclusive: "6.2|" needs at least 6.2, and 6.3 passes "6.1|6.3".
        // DetectOS and the other keys must all hold. One found Detect or DetectFile is enough, and
        // SpecialDetect alone is not.
        EXPECT_EQ(EntryApplies(EntryOf(std::string(c.keys) + "\n"), machine, machine), c.applies) << c.keys;
    }
}

} // namespace
} // namespace zc::winapp2
