// The lock on a program folder: one name for every spelling of the folder, and
// a lock that cannot be made counts as held.
#include "cleaner/util/program_folder_lock.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace zc {
namespace {

// The folder "program folder", a link "link" to it and the drive L: standing
// for it, made from Linux.
std::string FixtureFolder() {
    const char* fixture = std::getenv("ZC_LOCK_FIXTURE");
    return fixture == nullptr ? std::string() : testing::WindowsPathOfUnixPath(fixture);
}

std::string ShortSpelling(const std::string& path) {
    wchar_t shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(ToWide(path).c_str(), shortPath, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : ToGbk(shortPath);
}

std::string UpperCase(std::string path) {
    for (char& c : path) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return path;
}

TEST(ProgramFolderLock, EverySpellingOfAFolderNamesTheSameLock) {
    const std::string fixture = FixtureFolder();
    ASSERT_FALSE(fixture.empty()) << "ZC_LOCK_FIXTURE is not set";
    const std::string folder = fixture + "\\program folder";
    const std::wstring name = ProgramFolderLockName(folder);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.rfind(L"Global\\ZephonCleaner-", 0), 0u);

    const std::string shortName = ShortSpelling(folder);
    ASSERT_FALSE(shortName.empty());
    ASSERT_NE(shortName, folder) << "no 8.3 name to try";
    for (const std::string& spelling :
         {UpperCase(folder), folder + "\\", shortName, fixture + "\\link", std::string("L:\\")}) {
        EXPECT_EQ(ProgramFolderLockName(spelling), name) << spelling;
    }

    const std::wstring parent = ProgramFolderLockName(fixture);
    EXPECT_FALSE(parent.empty());
    EXPECT_NE(parent, name);
    EXPECT_EQ(ProgramFolderLockName(fixture + "\\missing"), L"");
}

TEST(ProgramFolderLock, AFolderHeldUnderOneSpellingIsHeldUnderEveryOther) {
    const std::string fixture = FixtureFolder();
    ASSERT_FALSE(fixture.empty()) << "ZC_LOCK_FIXTURE is not set";
    const std::string folder = fixture + "\\program folder";
    ASSERT_TRUE(ClaimProgramFolder(fixture + "\\link"));
    for (const std::string& spelling :
         {folder, UpperCase(folder), ShortSpelling(folder), fixture + "\\link", std::string("L:\\")}) {
        EXPECT_FALSE(ClaimProgramFolder(spelling)) << spelling;
    }
    const testing::TempFolder other;
    EXPECT_TRUE(ClaimProgramFolder(other.Path())) << "another folder is free";
}

// The lock's name taken by an object of another kind: the mutex cannot be
// made, and the folder counts as held. So does a folder that cannot be opened.
TEST(ProgramFolderLock, ALockThatCannotBeMadeCountsAsHeld) {
    const testing::TempFolder folder;
    HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, ProgramFolderLockName(folder.Path()).c_str());
    ASSERT_NE(squatter, nullptr);
    EXPECT_FALSE(ClaimProgramFolder(folder.Path()));
    EXPECT_FALSE(ClaimProgramFolder(folder / "missing"));
    CloseHandle(squatter);
    EXPECT_TRUE(ClaimProgramFolder(folder.Path()));
}

// A copy in another session (a scheduled run, another signed-in user) shares
// no session-local names with this one: only a lock in the namespace of every
// session keeps the two apart.
TEST(ProgramFolderLock, AFolderHeldFromAnotherSessionIsHeld) {
    const testing::TempFolder folder;
    const std::wstring name = ProgramFolderLockName(folder.Path());
    ASSERT_FALSE(name.empty());
    const std::wstring everySession = L"Global\\" + name.substr(name.find(L'\\') + 1);
    HANDLE otherSession = CreateMutexW(nullptr, FALSE, everySession.c_str());
    ASSERT_NE(otherSession, nullptr);
    EXPECT_FALSE(ClaimProgramFolder(folder.Path()));
    CloseHandle(otherSession);
    EXPECT_TRUE(ClaimProgramFolder(folder.Path()));
}

} // namespace
} // namespace zc
