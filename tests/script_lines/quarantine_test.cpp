// Recoverable runs against the in-memory machine: what moves into the
// quarantine, what its manifest says, and what stays.
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/script_interpreter.h"
#include "common/quarantine.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::MemoryFiles;
using testing::MemoryScriptHost;
using Names = std::vector<std::string>;

// A run's folder "X:\Q\run" on each drive but those without a quarantine
// and those whose quarantine is someone else's, made at the first file from
// that drive; manifests are kept as text.
class MemoryQuarantineFolders : public QuarantineFolders {
  public:
    explicit MemoryQuarantineFolders(MemoryFiles& files) : files_(files) {}
    ~MemoryQuarantineFolders() override {
        for (const auto& folder : folders_) {
            files_.Close(folder.second);
        }
    }

    FileTree::Handle FolderFor(std::uint64_t volume, const FileName&, const FileName& folder) override {
        const char drive = static_cast<char>(volume);
        if (refused.count(drive) != 0 || foreign.count(drive) != 0) {
            return 0;
        }
        const std::string path = std::string(1, drive) + ":\\Q\\run\\" + files_.ToText(folder);
        auto found = folders_.find(path);
        if (found == folders_.end()) {
            files_.AddDirectory(path);
            found = folders_.emplace(path, files_.Open(files_.FromText(path), false)->handle).first;
        }
        return found->second;
    }

    bool AddToManifest(std::uint64_t volume, const std::string& line) override {
        if (manifestFails) {
            return false;
        }
        manifests[static_cast<char>(volume)] += line;
        return true;
    }

    bool Refused(std::uint64_t volume) const override {
        return foreign.count(static_cast<char>(volume)) != 0;
    }

    std::set<char> refused;
    std::set<char> foreign;
    bool manifestFails = false;
    std::map<char, std::string> manifests;

  private:
    MemoryFiles& files_;
    std::map<std::string, FileTree::Handle> folders_;
};

std::vector<QuarantinedFile> ManifestOf(const std::string& text) {
    std::vector<QuarantinedFile> files;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start) + 1;
        const auto file = ParseManifestLine(text.substr(start, end - start));
        EXPECT_TRUE(file.has_value()) << text.substr(start, end - start);
        if (file) {
            files.push_back(*file);
        }
        start = end;
    }
    return files;
}

struct RecoverableRun {
    MemoryScriptHost host;
    MemoryQuarantineFolders folders{host.files};
    Quarantine quarantine{folders};
    CleanupReport report;
    TallyingDisposal disposal{CleanupMode::Clean, report, nullptr};
    testing::RecordingUserInterface ui;

    RecoverableRun() { disposal.MoveTo(quarantine); }

    void Run(const std::string& script) {
        disposal.BeginRule("R");
        RunRuleScript(host, disposal, ui, "R", script);
    }
};

// Six files of sizes 100 to 105: RMR C:\t moves three, RML C:\l *.log False moves only x.log, and
// RMF moves one.dat, so five move and y.txt stays. The bytes are 100+101+102+103+105 = 511, index
// 4 (y.txt) being the one left out.
TEST(Quarantine, ARecoverableRunMovesEveryFileWithItsNumberAndTimesAndRemovesTheEmptiedFolders) {
    RecoverableRun run;
    const Names files = {"C:\\t\\a.log",      "C:\\t\\sub\\deep\\b.tmp",
                         "C:\\t\\sub\\c.txt", "C:\\l\\x.log",
                         "C:\\l\\y.txt",      "C:\\one.dat"};
    // Each file's identity number is taken before the run, so that afterwards the stored entry can
    // be shown to be the same file rather than a new one.
    std::map<std::string, std::uint64_t> numbers;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(run.host.files.AddFile(files[i], false, 100 + i));
        ASSERT_TRUE(run.host.files.SetTimes(files[i], {1000 + i, 2000 + i}));
        numbers[files[i]] = run.host.files.Open(run.host.files.FromText(files[i]), false)->identity.file;
    }
    run.Run("RMR C:\\t\r\nRML C:\\l *.log False\r\nRMF C:\\one.dat");

    // Every file is on C, so every manifest line is in C's text.
    const std::vector<QuarantinedFile> manifest = ManifestOf(run.folders.manifests['C']);
    ASSERT_EQ(manifest.size(), 5u);
    for (const QuarantinedFile& moved : manifest) {
        const std::string original = run.host.files.ToText(moved.original);
        SCOPED_TRACE(original);
        // A listed file's path names its folder exactly; a file named by the
        // script keeps the script's path.
        const std::string plain = original.rfind("\\\\?\\", 0) == 0 ? original.substr(4) : original;
        // The file's position in the list gives back its expected size (100+i) and times (1000+i,
        // 2000+i).
        const auto at = std::find(files.begin(), files.end(), plain);
        ASSERT_NE(at, files.end());
        const std::uint64_t index = static_cast<std::uint64_t>(at - files.begin());
        EXPECT_EQ(moved.size, 100 + index);
        EXPECT_EQ(moved.times.created, 1000 + index);
        EXPECT_EQ(moved.times.written, 2000 + index);
        // Stored names are relative to the run folder, so the path is rebuilt under C:\Q\run.
        const auto opened = run.host.files.Open(FileName(u"C:\\Q\\run\\") + moved.stored, false);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->identity.file, numbers[plain]) << "the very file, moved and not copied";
        EXPECT_EQ(opened->size, 100 + index);
        run.host.files.Close(opened->handle);
    }
    // The files' folder C:\t is gone whole, C:\l stays for y.txt, and the stored names run 0\0 to
    // 0\4 in a first folder "0".
    EXPECT_EQ(run.host.files.Paths(),
              (Names{"C:\\", "C:\\Q", "C:\\Q\\run", "C:\\Q\\run\\0", "C:\\Q\\run\\0\\0", "C:\\Q\\run\\0\\1",
                     "C:\\Q\\run\\0\\2", "C:\\Q\\run\\0\\3", "C:\\Q\\run\\0\\4", "C:\\l", "C:\\l\\y.txt"}));
    // Any removal that is not a folder would mean a file was deleted instead of moved.
    for (const testing::Removal& removal : run.host.files.Removals()) {
        EXPECT_EQ(removal.kind, testing::Removal::Kind::Directory)
            << removal.removed << ": files are moved only";
    }
    // Only the moved files enter the rule's figures; rules.back() is the rule opened by
    // BeginRule("R").
    EXPECT_EQ(run.report.rules.back().files, 5u);
    EXPECT_EQ(run.report.rules.back().bytes, 100u + 101 + 102 + 103 + 105);
}

// Each case adds one file of size 7 and runs RMR on its first four characters (for example
// "D:\t"). Only the two drive cases count the file as kept, each in its own figure; the read-only
// file and the failed manifest line count in neither.
TEST(Quarantine, AFileStaysWhereItCannotBeMovedOrItsManifestLineCannotBeWritten) {
    const struct {
        const char* why;
        const char* file;
        bool readOnly;
        bool refuseDrive;
        bool foreignDrive;
        bool manifestFails;
        std::uint64_t keptWithoutQuarantine;
        std::uint64_t keptForForeignQuarantine;
    } cases[] = {
        {"no quarantine on its drive", "D:\\t\\a.log", false, true, false, false, 1, 0},
        {"its drive's quarantine is someone else's", "D:\\t\\a.log", false, false, true, false, 0, 1},
        {"read-only", "C:\\t\\a.log", true, false, false, false, 0, 0},
        {"the manifest cannot be written", "C:\\t\\a.log", false, false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RecoverableRun run;
        ASSERT_TRUE(run.host.files.AddFile(c.file, c.readOnly, 7));
        if (c.refuseDrive) {
            run.folders.refused.insert(c.file[0]);
        }
        if (c.foreignDrive) {
            run.folders.foreign.insert(c.file[0]);
        }
        run.folders.manifestFails = c.manifestFails;
        // std::string(c.file, 4) takes the drive, colon, backslash and "t", which names the file's
        // folder.
        run.Run(std::string("RMR ") + std::string(c.file, 4));

        EXPECT_TRUE(run.host.files.EntryPath(c.file).has_value());
        EXPECT_TRUE(run.host.files.Removals().empty()) << "nor is its folder removed";
        EXPECT_EQ(run.report.rules.back().files, 0u);
        EXPECT_EQ(run.report.rules.back().keptWithoutQuarantine, c.keptWithoutQuarantine);
        EXPECT_EQ(run.report.rules.back().keptForForeignQuarantine, c.keptForForeignQuarantine);
        // Whatever failed, no file may sit under the first stored name on the file's drive.
        EXPECT_FALSE(run.host.files.EntryPath(std::string(1, c.file[0]) + ":\\Q\\run\\0\\0").has_value());
    }
}

// Numbering starts afresh on each drive, so C and D each have a 0\0, and D also has 0\1.
TEST(Quarantine, EachDriveGetsItsOwnFolderAndManifestAndNoFileLeavesItsDrive) {
    RecoverableRun run;
    for (const char* file : {"C:\\t\\a.log", "D:\\t\\b.log", "D:\\t\\c.log"}) {
        ASSERT_TRUE(run.host.files.AddFile(file));
    }
    run.Run("RML C:\\t *.log False\r\nRML D:\\t *.log False");

    EXPECT_EQ(ManifestOf(run.folders.manifests['C']).size(), 1u);
    EXPECT_EQ(ManifestOf(run.folders.manifests['D']).size(), 2u);
    for (const char* stored : {"C:\\Q\\run\\0\\0", "D:\\Q\\run\\0\\0", "D:\\Q\\run\\0\\1"}) {
        EXPECT_TRUE(run.host.files.EntryPath(stored).has_value()) << stored;
    }
}

// 250 files fill the folders "0" and "1" with a hundred each, and put the last fifty in "2".
TEST(Quarantine, AHundredFilesGoToAFolder) {
    RecoverableRun run;
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(run.host.files.AddFile("C:\\t\\f" + std::to_string(i) + ".log"));
    }
    run.Run("RML C:\\t *.log False");

    std::map<std::string, int> perFolder;
    for (const QuarantinedFile& moved : ManifestOf(run.folders.manifests['C'])) {
        const std::string stored = run.host.files.ToText(moved.stored);
        EXPECT_TRUE(run.host.files.EntryPath("C:\\Q\\run\\" + stored).has_value()) << stored;
        // A stored name such as "1\37" is counted under the part before its first backslash.
        ++perFolder[stored.substr(0, stored.find('\\'))];
    }
    EXPECT_EQ(perFolder, (std::map<std::string, int>{{"0", 100}, {"1", 100}, {"2", 50}}));
}

// Works on the fake file tree directly, with no script. entries[0] is a.log, the only entry in
// C:\t, and the predicate accepts any times.
TEST(Quarantine, AMoveIntoAFolderOnAnotherDriveOrOverAnEntryFails) {
    MemoryFiles files;
    ASSERT_TRUE(files.AddFile("C:\\t\\a.log"));
    ASSERT_TRUE(files.AddFile("C:\\q\\taken"));
    ASSERT_TRUE(files.AddDirectory("D:\\q"));
    const auto directory = files.Open(u"C:\\t", false);
    std::vector<TreeEntry> entries;
    ASSERT_TRUE(files.List(directory->handle, entries));
    const auto sameDrive = files.Open(u"C:\\q", false);
    const auto otherDrive = files.Open(u"D:\\q", false);
    const auto always = [](const FileTimes&) { return true; };

    // The target folder is on D and the file is on C, so the move must fail.
    EXPECT_FALSE(files.MoveChildFile(directory->handle, entries[0], otherDrive->handle, u"a", always));
    // "TAKEN" differs only in case from the existing "taken", and the move is refused.
    EXPECT_FALSE(files.MoveChildFile(directory->handle, entries[0], sameDrive->handle, u"TAKEN", always));
    EXPECT_TRUE(files.MoveChildFile(directory->handle, entries[0], sameDrive->handle, u"a", always));
    // After the one move that succeeded, a.log is C:\q\a and C:\t is left empty but present.
    EXPECT_EQ(files.Paths(), (Names{"C:\\", "C:\\q", "C:\\q\\a", "C:\\q\\taken", "C:\\t", "D:\\", "D:\\q"}));
}

// A run stopped after some moves, as a killed one would be, leaves a manifest
// naming exactly the files that moved.
TEST(Quarantine, ARunCutOffHalfWayLeavesAManifestOfEveryFileItMoved) {
    // run.disposal and run.quarantine stay unused here. This second disposal shares the run's
    // report and folders, but it is given a stop flag, and its quarantine writes through Stopper.
    RecoverableRun run;
    std::atomic<bool> stop{false};
    TallyingDisposal disposal(CleanupMode::Clean, run.report, &stop);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(run.host.files.AddFile("C:\\t\\f" + std::to_string(i) + ".txt"));
    }
    disposal.BeginRule("R");
    // Stops once three lines are written; the third file still moves.
    struct Stopper : QuarantineFolders {
        QuarantineFolders& inner;
        std::atomic<bool>& stop;
        int lines = 0;
        Stopper(QuarantineFolders& i, std::atomic<bool>& s) : inner(i), stop(s) {}
        FileTree::Handle FolderFor(std::uint64_t volume, const FileName& path,
                                   const FileName& folder) override {
            return inner.FolderFor(volume, path, folder);
        }
        bool AddToManifest(std::uint64_t volume, const std::string& line) override {
            // stop becomes true exactly as the third line is counted. The line is still handed on,
            // so the manifest holds three lines.
            stop = ++lines == 3;
            return inner.AddToManifest(volume, line);
        }
        bool Refused(std::uint64_t volume) const override { return inner.Refused(volume); }
    } stopper(run.folders, stop);
    Quarantine quarantine(stopper);
    disposal.MoveTo(quarantine);
    RunRuleScript(run.host, disposal, run.ui, "R", "RMR C:\\t");

    const std::vector<QuarantinedFile> manifest = ManifestOf(run.folders.manifests['C']);
    ASSERT_EQ(manifest.size(), 3u);
    for (const QuarantinedFile& moved : manifest) {
        EXPECT_TRUE(
            run.host.files.EntryPath("C:\\Q\\run\\" + run.host.files.ToText(moved.stored)).has_value());
        // substr(4) drops the "\\?\" prefix that a listed file's original path carries.
        EXPECT_FALSE(run.host.files.EntryPath(run.host.files.ToText(moved.original).substr(4)).has_value());
    }
    // f0 to f2 are stored as 0\0 to 0\2; f3 to f5 and their folder C:\t stay.
    EXPECT_EQ(run.host.files.Paths(),
              (Names{"C:\\", "C:\\Q", "C:\\Q\\run", "C:\\Q\\run\\0", "C:\\Q\\run\\0\\0", "C:\\Q\\run\\0\\1",
                     "C:\\Q\\run\\0\\2", "C:\\t", "C:\\t\\f3.txt", "C:\\t\\f4.txt", "C:\\t\\f5.txt"}));
}

// Each spelling reaches into C:\Q in another way: another case, ".", a trailing backslash, the
// folder itself or a parent, or a recursive mask from the root. The host marks C:\Q off limits, so
// every run must remove nothing.
TEST(Quarantine, NoRuleReachesIntoTheQuarantineHoweverItSpellsIt) {
    const char* const scripts[] = {
        "RMF C:\\Q\\run\\1",      "RMF c:\\q\\RUN\\manifest.txt",
        "RML C:\\Q\\run 1 False", "RML C:\\Q\\run *.txt False",
        "RML C:\\Q *.* True",     "RMR C:\\Q\\run",
        "RMR C:\\Q\\.\\run\\",    "RMR C:\\Q",
        "RML C:\\ *.txt True",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        MemoryScriptHost host;
        host.offLimits = {"C:\\Q"};
        for (const char* file : {"C:\\Q\\run\\1", "C:\\Q\\run\\manifest.txt"}) {
            ASSERT_TRUE(host.files.AddFile(file));
        }
        testing::RecordingUserInterface ui;
        // This overload has no disposal, so any removal would be a plain deletion.
        RunRuleScript(host, ui, "R", script);
        EXPECT_TRUE(host.files.Removals().empty());
    }
}

// The original path mixes accented letters, a character outside the basic plane and a CJK one, to
// show that the text survives the round trip.
TEST(Quarantine, AManifestLineReadsBackAsWrittenAndACutLineDoesNot) {
    const QuarantinedFile file{u"12", 345, {6, 7}, u"\\\\?\\C:\\d\u00e9j\u00e0\\\U0001F600 \u6587.txt"};
    const std::string line = ManifestLine(file);
    const auto back = ParseManifestLine(line);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->stored, file.stored);
    EXPECT_EQ(back->size, 345u);
    EXPECT_EQ(back->times.created, 6u);
    EXPECT_EQ(back->times.written, 7u);
    EXPECT_EQ(back->original, file.original);

    // Each bad line breaks one rule: the newline cut off, a cut after five bytes, an empty line, a
    // size "x" that is no number, a missing path field, a sixth field, or a 0xFF byte as the path.
    for (const std::string& bad :
         {line.substr(0, line.size() - 1), line.substr(0, 5), std::string("\n"),
          std::string("1\tx\t6\t7\tC:\\a\n"), std::string("1\t2\t6\t7\n"),
          std::string("1\t2\t6\t7\tC:\\a\tb\n"), std::string("1\t2\t6\t7\t\xff\n")}) {
        EXPECT_FALSE(ParseManifestLine(bad).has_value()) << bad;
    }
}

} // namespace
} // namespace zc
