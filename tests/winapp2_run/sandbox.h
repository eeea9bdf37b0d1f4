/*
 * Builds an in-memory Windows profile for FileKey runs: the constructor maps the known folders and
 * TEMP on the fake machine, adds files, empty folders and links on the fake host, then snapshots
 * every path. Run wraps key lines into one Winapp2 entry and hands it to RunFileKeys with the
 * host's files and protected identities, then checks that the walk left no handle open. Gone,
 * called after Run, diffs the snapshot against what remains, so folders removed count as well as
 * files. Local builds sorted expected lists in the same form Gone returns.
 */
#pragma once
// The machine the FileKey tests clean: a profile with an application's
// folders, a browser's profiles behind a wildcard, both Program Files
// folders, links inside and beside the swept trees, and the protected
// folders of a cleanup run.
#include "cleaner/winapp2/file_keys.h"
#include "common/winapp2/reader.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"
#include "tests/winapp2/fake_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace zc::winapp2 {

using Names = std::vector<std::string>;

// The entries of before (sorted paths) that files no longer holds.
inline Names GoneSince(const Names& before, const testing::MemoryFiles& files) {
    const Names after = files.Paths();
    Names gone;
    // std::set_difference needs both ranges sorted the same way; before and after both come from
    // Paths(), so this holds only while Paths() returns sorted paths.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    return gone;
}

inline const char kLocal[] = "C:\\Users\\tester\\AppData\\Local";

class Sandbox {
  public:
    Sandbox() {
        machine.folders[Folder::LocalAppData] = {u"C:\\Users\\tester\\AppData\\Local"};
        machine.folders[Folder::UserProfile] = {u"C:\\Users\\tester"};
        machine.folders[Folder::SystemDrive] = {u"C:"};
        // Program Files maps to two folders, so a %ProgramFiles% key reaches both p.log and q.log.
        machine.folders[Folder::ProgramFiles] = {u"C:\\Program Files", u"C:\\Program Files (x86)"};
        // A %Temp% key resolves through this variable, not through a known folder.
        machine.environment[u"TEMP"] = u"C:\\Users\\tester\\AppData\\Local\\Temp";
        for (const std::string& file : Files()) {
            EXPECT_TRUE(host.files.AddFile(file)) << file;
        }
        const std::string local = kLocal;
        // These two folders hold no files, so only AddDirectory creates them; REMOVESELF cases
        // need empty folders to delete or keep.
        EXPECT_TRUE(host.files.AddDirectory(local + "\\App\\empty"));
        EXPECT_TRUE(host.files.AddDirectory(local + "\\Temp\\t3"));
        // The links lead to C:\outside and C:\outside2, whose files Files() adds, so a sweep that
        // follows a link would show them as gone.
        EXPECT_TRUE(host.files.AddLink(local + "\\App\\link", "C:\\outside"));
        EXPECT_TRUE(host.files.AddLink(local + "\\Browser\\User Data\\Linked", "C:\\outside2"));
        // Taken after the links and empty folders exist, so Gone also reports removed folders.
        before_ = host.files.Paths();
    }

    static Names Files() {
        const std::string local = kLocal;
        Names files = {"C:\\outside\\o.log",
                       "C:\\outside2\\Cache\\h1",
                       "C:\\outside2\\Prefs",
                       "C:\\Program Files\\App\\p.log",
                       "C:\\Program Files (x86)\\App\\q.log",
                       "C:\\Users\\tester\\u.txt",
                       "C:\\Users\\tester\\Documents\\doc.txt",
                       "C:\\top.log"};
        for (const char* file : {"\\App\\a.log",
                                 "\\App\\b.tmp",
                                 "\\App\\keep.txt",
                                 "\\App\\LOCK",
                                 "\\App\\lock.old",
                                 "\\App\\sub\\c.log",
                                 "\\App\\sub\\deep\\d.log",
                                 "\\App\\sub\\deep\\x.dat",
                                 "\\App\\.hidden\\e.log",
                                 "\\Browser\\User Data\\Local State",
                                 "\\Browser\\User Data\\Default\\Prefs",
                                 "\\Browser\\User Data\\Default\\Cache\\f1",
                                 "\\Browser\\User Data\\Default\\Cache\\index.txt",
                                 "\\Browser\\User Data\\Profile 1\\Prefs",
                                 "\\Browser\\User Data\\Profile 1\\Cache\\g1",
                                 "\\Temp\\t1\\a.tmp",
                                 "\\Temp\\t1\\inner\\b.tmp",
                                 "\\Temp\\t2\\keep.dat",
                                 "\\Temp\\t2\\c.tmp",
                                 "\\Temp\\root.tmp",
                                 "\\Gone\\a.x",
                                 "\\Gone\\s\\b.y"}) {
            // Each relative name gets the local folder prefix, e.g. "\\App\\a.log" becomes
            // "C:\\Users\\tester\\AppData\\Local\\App\\a.log".
            files.push_back(local + file);
        }
        return files;
    }

    // Runs the entry's FileKeys, deleting unless another disposal is given,
    // keeping what keep keeps; returns the pane's lines.
    std::string Run(const std::string& entryText, FileDisposal* disposal = nullptr,
                    WalkKeep* keep = nullptr) {
        // The key lines need a section header to form an entry; anything other than exactly one
        // entry fails the test.
        const Library library = ReadWinapp2("[App *]\n" + entryText);
        EXPECT_EQ(library.entries.size(), 1u);
        // Used only when no disposal is passed, so a plain Run really deletes.
        PlainDeletion deletion;
        testing::RecordingUserInterface ui;
        RunFileKeys(library.entries.at(0),
                    {host.files, disposal ? *disposal : deletion, &host.ProtectedIdentities(), nullptr, keep},
                    machine, ui);
        EXPECT_EQ(host.files.OpenHandles(), 0u);
        // Every removal the fake host records must carry asListed, or the test fails naming the
        // removed path.
        for (const testing::Removal& removal : host.files.Removals()) {
            EXPECT_TRUE(removal.asListed) << removal.removed;
        }
        return ui.cleanupLog;
    }

    // Every entry gone since the sandbox was made, files and folders alike.
    Names Gone() const { return GoneSince(before_, host.files); }

    testing::MemoryScriptHost host;
    FakeMachine machine;

  private:
    Names before_;
};

// The sandbox's paths below the local application data folder.
inline Names Local(Names names) {
    for (std::string& name : names) {
        // A backslash joins the prefix and the name, so names are written without a leading one,
        // e.g. "App\\a.log".
        name = std::string(kLocal) + "\\" + name;
    }
    // Sorting lets cases list names in any order and still compare equal to Gone's sorted result.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zc::winapp2
