// The deletion guard on the real file system under a drive letter of its own
// ("S:", mapped to a sandbox folder by the test fixture), so that drive-root
// and current-directory targets land in the sandbox even if they get through.
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/directory_search.h"
#include "platform/gbk.h"
#include "platform/file_system.h"
#include "platform/system_path.h"
#include "platform/working_folder.h"
#include "tests/script_lines/hostile_targets.h"
#include "tests/support/recording_ui.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using Names = std::vector<std::string>;

// This is the drive the fixture maps to the sandbox. Every target the tests build is placed on it.
const char kDrive[] = "S:";

bool Exists(const std::string& path) {
    return GetFileAttributesW(ToSystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Paths of any length, through the extended-length form.
void AddFile(const std::string& path) {
    // The search starts at index 3, past "S:\", and creates each parent folder in turn. Errors for
    // folders that already exist are ignored.
    for (size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
        CreateDirectoryW(ToSystemPath(path.substr(0, slash)).c_str(), nullptr);
    }
    const HANDLE file = CreateFileW(ToSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    CloseHandle(file);
}

class SandboxDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(GetDriveTypeW(L"S:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR))
            << "the test fixture maps S: to a sandbox folder";
        GetCurrentDirectoryW(MAX_PATH, previousDirectory_);
        ASSERT_TRUE(SetCurrentDirectoryW(L"S:\\"));
        Reset();
    }
    void TearDown() override {
        // The earlier directory is restored first, so the sandbox is no longer current while it is
        // emptied.
        SetCurrentDirectoryW(previousDirectory_);
        Empty();
    }

    // The sandbox files and nothing else.
    static void Reset() {
        Empty();
        for (const std::string& file : testing::SandboxFiles()) {
            AddFile(std::string(kDrive) + "\\" + file);
        }
    }

    static void Empty() {
        for (const DirectoryEntry& entry : ListMatches("S:\\*")) {
            const std::string path = std::string("S:\\") + entry.name;
            if (entry.isDirectory) {
                RemoveWorkingFolder(path);
            } else {
                DeleteOneFile(path);
            }
        }
    }

    static Names GoneFiles() {
        Names gone;
        for (const std::string& file : testing::SandboxFiles()) {
            if (!Exists(std::string(kDrive) + "\\" + file)) {
                gone.push_back(file);
            }
        }
        return gone;
    }

    std::string Run(const std::string& script) {
        // The program folder is S:\prog, inside the sandbox. The returned pane holds only the
        // lines this one script wrote.
        const CleanerCore core("S:\\prog");
        CleanerScriptHost host(core);
        testing::RecordingUserInterface ui;
        RunRuleScript(host, ui, "R", script);
        return ui.cleanupLog;
    }

    wchar_t previousDirectory_[MAX_PATH] = {};
};

TEST_F(SandboxDrive, HostileTargetsDeleteNothingAndWellFormedOnesOnlyWhatTheyName) {
    for (const testing::HostileTarget& target : testing::HostileTargets()) {
        const std::string line = testing::OnDrive(target.line, kDrive);
        SCOPED_TRACE(line);
        const std::string refused = testing::OnDrive(target.refusedPath, kDrive);
        // A target with no refused path must leave the pane empty. Otherwise the pane must be
        // exactly its refusal line, and the files that go must match the target's list.
        EXPECT_EQ(Run(line), refused.empty() ? "" : testing::RefusalLine(refused));
        EXPECT_EQ(GoneFiles(), target.gone);
        Reset();
    }
}

TEST_F(SandboxDrive, TheDirectorySearchFindsLongNamesThroughShortOnes) {
    // The hazard the long-name check is for: "*.doc" finds "report.docx".
    Names found;
    for (const DirectoryEntry& entry : ListMatches("S:\\data\\*.doc")) {
        found.push_back(entry.name);
    }
    // "*.doc" also returns "report.docx", which is why the guard needs its own check on the long
    // name.
    EXPECT_EQ(found, (Names{"b.doc", "report.docx"}));
}

std::string Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    // A length of MAX_PATH or more means the buffer was too small, and that case also gives "".
    return length > 0 && length < MAX_PATH ? ToGbk(value) : "";
}

std::string ShortPath(const std::string& path) {
    wchar_t shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(ToWide(path).c_str(), shortPath, MAX_PATH);
    // If the short name cannot be had, the original path is returned, so that entry repeats the
    // plain one.
    return length > 0 && length < MAX_PATH ? ToGbk(shortPath) : path;
}

// The system's own folders, read here from other sources than the guard's; a
// mask that matches nothing keeps the machine whole even if one got through.
TEST_F(SandboxDrive, SystemFoldersAreRefusedForRecursiveSweeps) {
    wchar_t windows[MAX_PATH] = {};
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const std::string profile = Environment(L"USERPROFILE");
    ASSERT_FALSE(profile.empty());
    const Names folders = {ToGbk(windows),
                           ToGbk(system),
                           ToGbk(windows) + "\\System32\\..\\.",
                           profile,
                           profile + "\\..",
                           profile + "\\AppData",
                           Environment(L"APPDATA"),
                           Environment(L"LOCALAPPDATA"),
                           Environment(L"ProgramFiles"),
                           ShortPath(Environment(L"ProgramFiles")),
                           Environment(L"ProgramData")};
    for (const std::string& folder : folders) {
        ASSERT_FALSE(folder.empty());
        std::string spaced = folder;
        // Each space becomes "##". The next search starts at the replaced position, which now
        // holds '#', so it cannot loop on the same spot.
        for (size_t at = spaced.find(' '); at != std::string::npos; at = spaced.find(' ', at)) {
            spaced.replace(at, 1, "##");
        }
        // The expected refusal line names the folder with its spaces, not with "##".
        EXPECT_EQ(Run("RML " + spaced + " *.zc-matches-nothing True"), testing::RefusalLine(folder))
            << folder;
    }
    // Inside them cleaning stays allowed.
    EXPECT_EQ(Run("RML " + Environment(L"LOCALAPPDATA") + "\\Temp *.zc-matches-nothing True"), "");
}

} // namespace
} // namespace zc
