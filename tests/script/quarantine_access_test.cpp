// Who may reach the quarantine, on real folders under Wine: the access lists
// its folders are made with, folders that are links or someone else's,
// volumes without access lists and volumes mounted in a folder. Wine reads
// back every folder as owned by the user and keeps no access lists, so a
// stand-in of the system answers for the owner, the file system and the
// volumes where needed; links are real ones made from Linux
// (ZC_QUARANTINE_LINKS, the user's folder named ZC_QUARANTINE_LINK_SID).
#include "cleaner/engine/quarantine_access.h"
#include "cleaner/engine/quarantine_folders.h"
#include "cleaner/engine/quarantine_runs.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zc {
namespace {

// Well-known SIDs: LocalSystem, the built-in Administrators group, Authenticated Users, Owner
// Rights and Local Service.
constexpr wchar_t kSystem[] = L"S-1-5-18";
constexpr wchar_t kAdministrators[] = L"S-1-5-32-544";
constexpr wchar_t kAuthenticatedUsers[] = L"S-1-5-11";
constexpr wchar_t kOwnerRights[] = L"S-1-3-4";
constexpr wchar_t kLocalService[] = L"S-1-5-19";

// Inheritance to files and subfolders; Read keeps only these bits of an entry's flags, so other
// flag bits take no part in the comparisons.
constexpr DWORD kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
// Enough to list the top folder, pass through it and make a folder in it, with no right to make,
// change or remove a file there.
constexpr DWORD kListAndMakeFolder = FILE_LIST_DIRECTORY | FILE_ADD_SUBDIRECTORY | FILE_TRAVERSE |
                                     FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;

// Gives an empty string when the SID cannot be converted; otherwise it copies the text and frees
// the buffer the system allocated.
std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) {
        return L"";
    }
    std::wstring copy = text;
    LocalFree(text);
    return copy;
}

// One allow entry of an access list: the SID as text, its rights mask and its inheritance bits.
struct Entry {
    std::wstring sid;
    DWORD mask;
    DWORD inheritance;
    bool operator==(const Entry& other) const {
        return sid == other.sid && mask == other.mask && inheritance == other.inheritance;
    }
};

// Lets gtest print an entry when a comparison fails, then resets the stream to decimal.
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << ToGbk(entry.sid) << " mask 0x" << std::hex << entry.mask << " inheritance 0x"
               << entry.inheritance << std::dec;
}

// What a security descriptor says: owner, whether its list is protected,
// and its entries (all of them must allow).
struct Access {
    std::wstring owner;
    bool isProtected = false;
    std::vector<Entry> entries;
};

// Reads the owner, whether the list is protected, and each entry in order; if there is no list or
// it is null, the result has no entries, which then fails any comparison that expects some.
Access Read(PSECURITY_DESCRIPTOR descriptor) {
    Access access;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) && owner != nullptr) {
        access.owner = SidText(owner);
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    access.isProtected = (control & SE_DACL_PROTECTED) != 0;
    BOOL present = FALSE;
    PACL list = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted) || !present || list == nullptr) {
        return access;
    }
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* ace = nullptr;
        GetAce(list, i, &ace);
        // Every entry is taken as an allow entry, and the test fails if it is not; SidStart is
        // where the SID begins inside the entry.
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        access.entries.push_back({SidText(const_cast<DWORD*>(&allowed->SidStart)), allowed->Mask,
                                  DWORD{allowed->Header.AceFlags} & kInherited});
    }
    return access;
}

// The SDDL comes from the code under test; if it cannot be parsed, the empty Access that results
// fails the owner and entry checks that follow.
Access FromSddl(const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr))
        << ToGbk(sddl);
    Access access = descriptor != nullptr ? Read(descriptor) : Access{};
    LocalFree(descriptor);
    return access;
}

// As the system keeps it for the folder; nothing when Wine keeps none.
std::optional<Access> ReadBack(const std::wstring& folder) {
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder; READ_CONTROL is enough to read its
    // owner and list.
    const HANDLE handle = CreateFileW(folder.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD read =
        GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, nullptr, nullptr, &descriptor);
    CloseHandle(handle);
    EXPECT_EQ(read, DWORD{ERROR_SUCCESS});
    Access access = descriptor != nullptr ? Read(descriptor) : Access{};
    LocalFree(descriptor);
    // Wine is recognised by the wine_get_version export of ntdll; there, a list that comes back
    // unprotected means nothing was stored. Elsewhere the list as read is always returned.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr &&
        !access.isProtected) {
        return std::nullopt;
    }
    return access;
}

// Only "." and ".." may be found; if the search fails, the test records a failure and the folder
// counts as empty.
bool IsEmptyFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    EXPECT_NE(search, INVALID_HANDLE_VALUE) << ToGbk(folder);
    bool empty = true;
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &data)) {
        empty = empty && (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0);
    }
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
    return empty;
}

// The label, which is also the folder's name under the temporary folder; the SDDL the code under
// test builds; and the entries it must hold, in order.
struct ExpectedAccess {
    const char* folder;
    std::wstring sddl;
    std::vector<Entry> entries;
};

// The top folder gives full control, passed down, only to System and Administrators; users may
// only list it and make a folder in it. The Owner Rights entry holds an owner of the top folder to
// those same rights, and each user's own folder gives full control to that user, System and
// Administrators.
std::vector<ExpectedAccess> QuarantineAccessLists() {
    const std::wstring& user = CurrentUserSid();
    return {
        {"the top folder",
         QuarantineRootAccess(user),
         {{kSystem, FILE_ALL_ACCESS, kInherited},
          {kAdministrators, FILE_ALL_ACCESS, kInherited},
          {kAuthenticatedUsers, kListAndMakeFolder, 0},
          {kOwnerRights, kListAndMakeFolder, 0}}},
        {"the user's folder",
         UserQuarantineAccess(user),
         {{user, FILE_ALL_ACCESS, kInherited},
          {kSystem, FILE_ALL_ACCESS, kInherited},
          {kAdministrators, FILE_ALL_ACCESS, kInherited}}},
    };
}

TEST(QuarantineAccess, EachFolderIsMadeWithItsOwnProtectedListOwnedByTheUser) {
    ASSERT_FALSE(CurrentUserSid().empty());
    testing::TempFolder temp;
    for (const ExpectedAccess& expected : QuarantineAccessLists()) {
        SCOPED_TRACE(expected.folder);
        const Access access = FromSddl(expected.sddl);
        EXPECT_EQ(access.owner, CurrentUserSid());
        EXPECT_TRUE(access.isProtected) << "nothing inherited from the folder above";
        EXPECT_EQ(access.entries, expected.entries);

        const std::wstring folder = ToWide(temp / expected.folder);
        ASSERT_TRUE(MakeProtectedFolder(folder, expected.sddl));
        // Making a folder that is already there still succeeds, so a second run can reuse its
        // quarantine.
        EXPECT_TRUE(MakeProtectedFolder(folder, expected.sddl)) << "a folder that is there is not an error";
        const std::optional<Access> kept = ReadBack(folder);
        if (!kept) {
            continue; // Wine keeps no access lists: the list as handed over is checked above
        }
        EXPECT_EQ(kept->owner, CurrentUserSid());
        EXPECT_TRUE(kept->isProtected);
        EXPECT_EQ(kept->entries, expected.entries);
    }
}

// The system, with a folder in place of a volume and the answers Wine
// cannot give.
class StandInSystem : public QuarantineSystem {
  public:
    explicit StandInSystem(std::wstring volumeRoot) : root_(std::move(volumeRoot)) {}

    std::vector<std::wstring> VolumePaths() const override {
        // With mountedInFolder set, the folder posing as a volume is listed among the volumes, as
        // a volume mounted in a folder would be.
        std::vector<std::wstring> paths = QuarantineSystem::VolumePaths();
        if (mountedInFolder) {
            paths.push_back(root_);
        }
        return paths;
    }
    unsigned DriveType(const std::wstring& root) const override {
        return root == root_ ? DRIVE_FIXED : QuarantineSystem::DriveType(root);
    }
    std::wstring VolumeRootOf(const std::wstring&) const override { return root_; }
    bool KeepsAccessLists(const std::wstring& root) const override {
        // The real answer is asked for the real volume of the path, because root_ is only a
        // folder; clearing the flag makes the volume read as one without access lists.
        return keepsAccessLists && QuarantineSystem::KeepsAccessLists(QuarantineSystem::VolumeRootOf(root));
    }
    // Only the owner is replaced, and only for a folder that exists and whose exact path is in
    // owners; the other facts are the real ones.
    std::optional<FolderFacts> Folder(const std::wstring& path) const override {
        std::optional<FolderFacts> facts = QuarantineSystem::Folder(path);
        const auto owner = owners.find(path);
        if (facts && owner != owners.end()) {
            facts->owner = owner->second;
        }
        return facts;
    }

    bool mountedInFolder = false;
    bool keepsAccessLists = true;
    std::map<std::wstring, std::wstring> owners; // by folder path

  private:
    std::wstring root_;
};

class QuarantinePlaces : public ::testing::Test {
  protected:
    QuarantinePlaces() {
        EXPECT_TRUE(CreateOneDirectory(temp_ / "files"));
        EXPECT_TRUE(WriteFileBytes(temp_ / "files\\a.log", "a log"));
    }

    // One file removed by a recoverable run whose volume root is the stand-in's.
    CleanupReport RunRecoverably(const QuarantineSystem& system) {
        const CleanerCore core(temp_ / "ZC");
        CleanerScriptHost host(core);
        CleanupReport report;
        TallyingDisposal disposal(CleanupMode::Clean, report, nullptr);
        RunQuarantineFolders folders(runName_, system);
        Quarantine quarantine(folders);
        disposal.MoveTo(quarantine);
        disposal.BeginRule("R");
        testing::RecordingUserInterface ui;
        RunRuleScript(host, disposal, ui, "R", "RMF " + (temp_ / "files\\a.log"));
        return report;
    }

    // The final backslash makes the folder look like a volume root; the top folder goes right
    // under it and the user's folder under that, named by the user's SID.
    std::wstring Root() const { return ToWide(temp_ / "volume\\"); }
    std::wstring Top() const { return Root() + kQuarantineFolderName; }
    std::wstring User() const { return Top() + L"\\" + CurrentUserSid(); }

    testing::TempFolder temp_;
    const std::string runName_ = "places-" + std::to_string(GetCurrentProcessId());
};

TEST_F(QuarantinePlaces, AFolderOwnedBySomeoneElseIsNeverUsedAndTheFileStays) {
    ASSERT_TRUE(CreateOneDirectory(temp_ / "volume"));
    const struct {
        const char* why;
        bool userFolder; // else the top folder
        const wchar_t* owner;
        QuarantinePlace place;
    } cases[] = {
        {"the top folder is another user's", false, L"S-1-5-21-1-2-3-1001", QuarantinePlace::Refused},
        {"the top folder is a service's", false, kLocalService, QuarantinePlace::Refused},
        {"the user's folder is the administrators'", true, kAdministrators, QuarantinePlace::Refused},
        {"the user's folder is another user's", true, L"S-1-5-21-1-2-3-1001", QuarantinePlace::Refused},
        {"the top folder is the administrators'", false, kAdministrators, QuarantinePlace::Ready},
        {"the top folder is the system's", false, kSystem, QuarantinePlace::Ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StandInSystem system(Root());
        system.owners[c.userFolder ? User() : Top()] = c.owner;
        EXPECT_EQ(PrepareUserQuarantine(Root(), system), c.place);
        // A refused place also gives an empty path when it is asked for, and an accepted one gives
        // a path.
        EXPECT_EQ(TrustedUserQuarantine(Root(), system).empty(), c.place == QuarantinePlace::Refused)
            << "nor is such a quarantine listed";
    }

    StandInSystem foreign(Root());
    foreign.owners[Top()] = kLocalService;
    // With the top folder owned by a service, the file stays; it is counted as kept because the
    // quarantine is someone else's, not because there is none, and no run folder is made.
    const CleanupReport report = RunRecoverably(foreign);
    EXPECT_TRUE(FileExists(temp_ / "files\\a.log"));
    EXPECT_EQ(report.rules.back().files, 0u);
    EXPECT_EQ(report.rules.back().keptForForeignQuarantine, 1u);
    EXPECT_EQ(report.rules.back().keptWithoutQuarantine, 0u);
    EXPECT_FALSE(IsDirectory(ToGbk(User() + L"\\" + ToWide(runName_))));

    const CleanupReport own = RunRecoverably(StandInSystem(Root()));
    EXPECT_FALSE(FileExists(temp_ / "files\\a.log")) << "the same quarantine, owned by the user, is used";
    EXPECT_EQ(own.rules.back().files, 1u);
    EXPECT_EQ(ListQuarantineRuns({Root()}, StandInSystem(Root())).size(), 1u);
    EXPECT_TRUE(ListQuarantineRuns({Root()}, foreign).empty())
        << "runs in someone else's folder are neither listed nor given back";
}

TEST_F(QuarantinePlaces, ALinkInPlaceOfEitherFolderIsNeverUsedNorFollowed) {
    // The links are made outside this process by the ctest setup step, and the variable gives
    // their folder as a Unix path.
    const char* fixture = std::getenv("ZC_QUARANTINE_LINKS");
    ASSERT_NE(fixture, nullptr) << "run through ctest: the setup step makes the links";
    const std::wstring links = ToWide(testing::WindowsPathOfUnixPath(fixture));
    // <links>\user\ZcQuarantine\<SID> -> ..\elsewhere: the SID of Wine's user.
    ASSERT_EQ(ToGbk(CurrentUserSid()), ZC_QUARANTINE_LINK_SID) << "the link is named for Wine's user";
    // "root" holds a link in place of the top folder, and "user" one in place of the user's
    // folder; each points at the empty folder "elsewhere" beside it.
    for (const wchar_t* place : {L"root", L"user"}) {
        SCOPED_TRACE(ToGbk(place));
        const std::wstring root = links + L"\\" + place + L"\\";
        const StandInSystem system(root);
        EXPECT_EQ(PrepareUserQuarantine(root, system), QuarantinePlace::Refused);
        EXPECT_EQ(TrustedUserQuarantine(root, system), L"");
        const CleanupReport report = RunRecoverably(system);
        EXPECT_TRUE(FileExists(temp_ / "files\\a.log"));
        EXPECT_EQ(report.rules.back().keptForForeignQuarantine, 1u);
        // An empty "elsewhere" shows that nothing was made by following the link.
        EXPECT_TRUE(IsEmptyFolder(links + L"\\" + place + L"\\elsewhere"))
            << "nothing was made through the link";
    }
}

TEST_F(QuarantinePlaces, AVolumeWithoutAccessListsGetsNoQuarantineAndTheFileStays) {
    ASSERT_TRUE(CreateOneDirectory(temp_ / "volume"));
    EXPECT_TRUE(QuarantineSystem().KeepsAccessLists(QuarantineSystem().VolumeRootOf(ToWide(temp_.Path()))))
        << "Wine's drive keeps them, as NTFS does";
    StandInSystem fat(Root());
    fat.keepsAccessLists = false;
    // A volume without access lists gives None, not Refused; the file stays, is counted as kept
    // without a quarantine, and no top folder is made.
    EXPECT_EQ(PrepareUserQuarantine(Root(), fat), QuarantinePlace::None);
    const CleanupReport report = RunRecoverably(fat);
    EXPECT_TRUE(FileExists(temp_ / "files\\a.log"));
    EXPECT_EQ(report.rules.back().keptWithoutQuarantine, 1u);
    EXPECT_EQ(report.rules.back().keptForForeignQuarantine, 0u);
    EXPECT_EQ(GetFileAttributesW(Top().c_str()), INVALID_FILE_ATTRIBUTES) << "no quarantine folder is made";
}

TEST_F(QuarantinePlaces, AVolumeMountedInAFolderHasItsRunsListedAndPurged) {
    ASSERT_TRUE(CreateOneDirectory(temp_ / "volume"));
    StandInSystem system(Root());
    system.mountedInFolder = true;
    const std::vector<std::wstring> volumes = QuarantineVolumes(system);
    EXPECT_NE(std::find(volumes.begin(), volumes.end(), Root()), volumes.end());
    EXPECT_EQ(RunRecoverably(system).rules.back().files, 1u);

    // Only this process's run is counted, so runs left on the real drives do not change the
    // numbers.
    const auto ownRuns = [&] {
        std::vector<QuarantineRun> runs;
        for (const QuarantineRun& run : ListQuarantineRuns(QuarantineVolumes(system), system)) {
            if (run.name == runName_) {
                runs.push_back(run);
            }
        }
        return runs;
    };
    const std::vector<QuarantineRun> runs = ownRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].folder, User() + L"\\" + ToWide(runName_));
    EXPECT_EQ(runs[0].held.size(), 1u);
    // Purging returns 1 for the one run holding the one file, and afterwards no run by that name
    // is listed.
    EXPECT_EQ(PurgeQuarantine(runs, std::nullopt), 1);
    EXPECT_TRUE(ownRuns().empty());
}

TEST(QuarantineVolumes, TheDrivesOfTheSystemAreAmongThem) {
    const std::vector<std::wstring> volumes = QuarantineVolumes();
    EXPECT_NE(std::find(volumes.begin(), volumes.end(), L"C:\\"), volumes.end());
    for (const std::wstring& volume : volumes) {
        // Each volume is given as a root with a final backslash, and only fixed and removable
        // drives are among them.
        EXPECT_EQ(volume.back(), L'\\') << ToGbk(volume);
        const UINT type = GetDriveTypeW(volume.c_str());
        EXPECT_TRUE(type == DRIVE_FIXED || type == DRIVE_REMOVABLE) << ToGbk(volume);
    }
}

} // namespace
} // namespace zc
