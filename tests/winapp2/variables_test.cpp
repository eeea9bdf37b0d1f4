// Variables in paths expanded with the folders of a machine.
#include "common/winapp2/variables.h"
#include "tests/winapp2/fake_machine.h"

#include <gtest/gtest.h>

namespace zc::winapp2 {
namespace {

using Paths = std::vector<std::u16string>;

// A machine with both Program Files folders, so ProgramFiles and CommonProgramFiles each expand to
// two paths. Documents sits on another drive, and one environment variable holds an empty value
// for the unknown-variable test.
FakeMachine SixtyFourBitMachine() {
    FakeMachine machine;
    machine.folders = {
        {Folder::LocalAppData, {u"C:\\Users\\Ann\\AppData\\Local"}},
        {Folder::AppData, {u"C:\\Users\\Ann\\AppData\\Roaming"}},
        {Folder::LocalLowAppData, {u"C:\\Users\\Ann\\AppData\\LocalLow"}},
        {Folder::ProgramData, {u"C:\\ProgramData"}},
        {Folder::ProgramFiles, {u"C:\\Program Files", u"C:\\Program Files (x86)"}},
        {Folder::CommonProgramFiles,
         {u"C:\\Program Files\\Common Files", u"C:\\Program Files (x86)\\Common Files"}},
        {Folder::UserProfile, {u"C:\\Users\\Ann"}},
        {Folder::SystemDrive, {u"C:"}},
        {Folder::WinDir, {u"C:\\Windows"}},
        {Folder::Documents, {u"D:\\Docs"}},
    };
    // The environment names are upper case, while the paths spell %UserName% and %Temp%, so these
    // cases also show that variable lookup ignores case.
    machine.environment = {
        {u"USERNAME", u"Ann"}, {u"TEMP", u"C:\\Users\\Ann\\AppData\\Local\\Temp"}, {u"EMPTY", u""}};
    return machine;
}

// Each path must expand to the listed paths in order, with no unknown variable. Aliases such as
// %LocalAppDataLow% and %CommonAppData% reach the same folders as their usual names. Two
// multi-folder variables give every combination, with the first variable's folders outermost: 2 ×
// 2 = 4 paths.
TEST(Winapp2Variables, ExpandsWithTheMachinesFolders) {
    FakeMachine machine = SixtyFourBitMachine();
    const struct {
        const char16_t* path;
        Paths expanded;
    } cases[] = {
        {u"%LocalAppData%\\Google", {u"C:\\Users\\Ann\\AppData\\Local\\Google"}},
        {u"%localappdata%\\Google", {u"C:\\Users\\Ann\\AppData\\Local\\Google"}},
        {u"%LocalAppDataLow%\\Sun", {u"C:\\Users\\Ann\\AppData\\LocalLow\\Sun"}},
        {u"%CommonAppData%\\X", {u"C:\\ProgramData\\X"}},
        {u"%ProgramFiles%\\App", {u"C:\\Program Files\\App", u"C:\\Program Files (x86)\\App"}},
        {u"%CommonProgramFiles%\\A\\%ProgramFiles%",
         {u"C:\\Program Files\\Common Files\\A\\C:\\Program Files",
          u"C:\\Program Files\\Common Files\\A\\C:\\Program Files (x86)",
          u"C:\\Program Files (x86)\\Common Files\\A\\C:\\Program Files",
          u"C:\\Program Files (x86)\\Common Files\\A\\C:\\Program Files (x86)"}},
        {u"%SystemDrive%\\Temp", {u"C:\\Temp"}},
        {u"%WinDir%\\System32\\LogFiles", {u"C:\\Windows\\System32\\LogFiles"}},
        {u"%Documents%\\My Games", {u"D:\\Docs\\My Games"}},
        {u"%AppData%\\App\\history\\%UserName%", {u"C:\\Users\\Ann\\AppData\\Roaming\\App\\history\\Ann"}},
        {u"%Temp%\\*", {u"C:\\Users\\Ann\\AppData\\Local\\Temp\\*"}},
        // A "%" without a partner stays.
        {u"%UserProfile%\\AppData%\\LocalLow\\x", {u"C:\\Users\\Ann\\AppData%\\LocalLow\\x"}},
        {u"%AppData%\\100%", {u"C:\\Users\\Ann\\AppData\\Roaming\\100%"}},
        {u"%AppData%\\50%\\x%UserName%", {u"C:\\Users\\Ann\\AppData\\Roaming\\50%\\xAnn"}},
        {u"C:\\a%%b", {u"C:\\a%%b"}},
        {u"C:\\Plain", {u"C:\\Plain"}},
        {u"", {u""}},
    };
    for (const auto& c : cases) {
        const Expansion expansion = ExpandVariables(c.path, machine);
        EXPECT_EQ(expansion.paths, c.expanded) << "case " << (&c - cases);
        EXPECT_EQ(expansion.unknownVariable, u"") << "case " << (&c - cases);
    }
}

// Any variable that cannot be given a value empties the path list and is reported with its percent
// signs. This holds whether the name is unheard of, a known folder absent from this machine, or
// set to an empty string.
TEST(Winapp2Variables, AnUnknownVariableMakesThePathUnusable) {
    FakeMachine machine = SixtyFourBitMachine();
    const struct {
        const char16_t* path;
        const char16_t* unknown;
    } cases[] = {
        {u"%RootDir%\\Temp", u"%RootDir%"},
        {u"%AppData%\\%Nope%\\x", u"%Nope%"},
        {u"%Public%\\Desktop", u"%Public%"}, // a known folder this machine lacks
        {u"%Empty%\\x", u"%Empty%"},
    };
    for (const auto& c : cases) {
        const Expansion expansion = ExpandVariables(c.path, machine);
        EXPECT_TRUE(expansion.paths.empty()) << "case " << (&c - cases);
        EXPECT_EQ(expansion.unknownVariable, c.unknown) << "case " << (&c - cases);
    }
}

// A default FakeMachine given a single ProgramFiles folder yields a single path, so the two paths
// above come from the machine's folder list.
TEST(Winapp2Variables, OneProgramFilesFolderGivesOnePath) {
    FakeMachine machine;
    machine.folders[Folder::ProgramFiles] = {u"C:\\Program Files"};
    EXPECT_EQ(ExpandVariables(u"%ProgramFiles%\\App", machine).paths, Paths{u"C:\\Program Files\\App"});
}

} // namespace
} // namespace zc::winapp2
