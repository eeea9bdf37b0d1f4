// Winapp2 detection and variables against the real system: known folders,
// the environment, the registry and files in a fresh folder, and a whole
// entry detected by a wildcard path through them.
#include "common/winapp2/reader.h"
#include "platform/gbk.h"
#include "platform/winapp2_machine.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace zc {
namespace {

using winapp2::Folder;
using winapp2::Presence;

// Copies each wchar_t to a char16_t; both are 16-bit on Windows, so UTF-16 text passes through
// unchanged.
std::u16string Text(const std::wstring& wide) {
    return std::u16string(wide.begin(), wide.end());
}

class Winapp2MachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = Text(ToWide(temp_.Path()));
        // The temp folder gets exactly two entries, the folder Profile 1 with Cache inside and an
        // empty a.log; the listing and wildcard tests count on this.
        ASSERT_TRUE(CreateDirectoryW(ToWide(temp_ / "Profile 1").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(ToWide(temp_ / "Profile 1\\Cache").c_str(), nullptr));
        const HANDLE file =
            CreateFileW(ToWide(temp_ / "a.log").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    // Only FindsRegistryKeys creates this key; in other tests the delete fails and its result is
    // ignored.
    void TearDown() override { RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\ZcTest\\Winapp2Probe"); }

    testing::TempFolder temp_;
    std::u16string folder_;
    Winapp2Machine machine_;
};

TEST_F(Winapp2MachineTest, KnowsTheSystemsFolders) {
    for (const Folder folder : {Folder::AppData, Folder::LocalAppData, Folder::ProgramData,
                                Folder::UserProfile, Folder::WinDir, Folder::CommonProgramFiles}) {
        // Each kind has to give at least one path, and every path has to exist as a folder.
        const std::vector<std::u16string> folders = machine_.FoldersOf(folder);
        ASSERT_FALSE(folders.empty()) << static_cast<int>(folder);
        for (const std::u16string& path : folders) {
            EXPECT_EQ(machine_.Path(path), Presence::Folder) << static_cast<int>(folder);
        }
    }
    // The tests run as a 64-bit program on 64-bit Windows: both Program Files folders.
    const std::vector<std::u16string> programFiles = machine_.FoldersOf(Folder::ProgramFiles);
    ASSERT_EQ(programFiles.size(), 2u);
    EXPECT_NE(programFiles[0], programFiles[1]);
    const std::vector<std::u16string> drive = machine_.FoldersOf(Folder::SystemDrive);
    ASSERT_EQ(drive.size(), 1u);
    // The system drive is a letter and a colon, with no backslash.
    EXPECT_EQ(drive[0].size(), 2u);
    EXPECT_EQ(drive[0][1], u':');
    EXPECT_GE(machine_.Version().major, 6);
}

TEST_F(Winapp2MachineTest, ReadsTheEnvironment) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZC_WINAPP2_PROBE", L"C:\\B\u00e9la"));
    // Asked in lower case, it still finds the variable, so names match regardless of case.
    EXPECT_EQ(machine_.Environment(u"zc_winapp2_probe"), u"C:\\B\u00e9la");
    SetEnvironmentVariableW(L"ZC_WINAPP2_PROBE", nullptr);
    // A removed variable gives nullopt, not an empty string.
    EXPECT_EQ(machine_.Environment(u"ZC_WINAPP2_PROBE"), std::nullopt);
}

TEST_F(Winapp2MachineTest, TellsFilesFromFoldersAndListsThem) {
    EXPECT_EQ(machine_.Path(folder_ + u"\\a.log"), Presence::File);
    EXPECT_EQ(machine_.Path(folder_ + u"\\Profile 1"), Presence::Folder);
    EXPECT_EQ(machine_.Path(folder_ + u"\\missing"), Presence::Missing);

    winapp2::FolderListing listing = machine_.List(folder_);
    EXPECT_FALSE(listing.denied);
    // Sorted because List's order is not what is checked. Code-unit order puts Profile 1 (P, 0x50)
    // before a.log (a, 0x61).
    std::sort(listing.names.begin(), listing.names.end(),
              [](const winapp2::ListedName& a, const winapp2::ListedName& b) { return a.name < b.name; });
    ASSERT_EQ(listing.names.size(), 2u);
    EXPECT_EQ(listing.names[0].name, u"Profile 1");
    EXPECT_TRUE(listing.names[0].isFolder);
    EXPECT_EQ(listing.names[1].name, u"a.log");
    EXPECT_FALSE(listing.names[1].isFolder);
    // A missing folder lists as empty.
    EXPECT_TRUE(machine_.List(folder_ + u"\\missing").names.empty());
}

TEST_F(Winapp2MachineTest, FindsRegistryKeys) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ZcTest\\Winapp2Probe", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    using winapp2::RegistryRoot;
    // The path is given in lower case and is still found.
    EXPECT_EQ(machine_.RegistryKey({RegistryRoot::CurrentUser, u"software\\zctest\\winapp2probe"}),
              Presence::Folder);
    EXPECT_EQ(machine_.RegistryKey({RegistryRoot::CurrentUser, u"Software\\ZcTest\\Missing"}),
              Presence::Missing);
    EXPECT_EQ(machine_.RegistryKey({RegistryRoot::LocalMachine, u"Software\\Microsoft"}), Presence::Folder);
}

TEST_F(Winapp2MachineTest, DetectsAnEntryThroughAWildcardPath) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZC_WINAPP2_PROBE", ToWide(temp_.Path()).c_str()));
    // Only DetectFile changes between calls, so each result shows whether that path alone detects
    // the entry. machine_ is passed as both arguments.
    const auto applies = [this](const std::string& detectFile) {
        const winapp2::Library library = winapp2::ReadWinapp2(
            "[E *]\nLangSecRef=3021\nFileKey1=%AppData%\\E|*.log\nDetectFile=" + detectFile);
        return winapp2::EntryApplies(library.entries.at(0), machine_, machine_);
    };
    // Profile * matches Profile 1, and the ending backslash asks for a folder, which Cache is.
    EXPECT_TRUE(applies("%ZC_WINAPP2_PROBE%\\Profile *\\Cache\\"));
    // *.LOG matches a.log, so file patterns ignore case.
    EXPECT_TRUE(applies("%ZC_WINAPP2_PROBE%\\*.LOG"));
    // The ending backslash asks for a folder, but a.log is a file, so nothing matches.
    EXPECT_FALSE(applies("%ZC_WINAPP2_PROBE%\\*.log\\"));
    // Profile 1 holds Cache but no Code Cache.
    EXPECT_FALSE(applies("%ZC_WINAPP2_PROBE%\\Profile *\\Code Cache"));
    SetEnvironmentVariableW(L"ZC_WINAPP2_PROBE", nullptr);
}

} // namespace
} // namespace zc
