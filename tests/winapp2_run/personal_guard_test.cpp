// A person's own files in their folders stay unless the rule names them, and
// a chat store stays whole, whichever language reaches them: a script line
// and a Winapp2 FileKey aimed at the same place delete the same files and
// count the same files kept, in a run and in an analysis alike.
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/script_interpreter.h"
#include "cleaner/winapp2/file_keys.h"
#include "tests/winapp2_run/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zc::winapp2 {
namespace {

const std::string kDocuments = "C:\\Users\\tester\\Documents";
const std::string kVideos = "C:\\Users\\tester\\Videos";
const std::string kQq = "C:\\Users\\tester\\Documents\\Tencent Files";

// A lived-in profile: documents, photos and a film beside the caches and
// logs that programs leave in the same folders, a QQ store, and temporary
// files outside every personal folder.
class LivedInProfile {
  public:
    explicit LivedInProfile(bool guard = true) {
        for (const std::string& file :
             {kDocuments + "\\合同.docx", kDocuments + "\\notes.txt", kDocuments + "\\cache.tmp",
              kDocuments + "\\Game\\save.db", kDocuments + "\\Game\\Logs\\run.log",
              kDocuments + "\\Shots\\a.jpg", kDocuments + "\\Shots\\thumbs.dat",
              kQq + "\\123\\FileRecv\\报价.pdf", kQq + "\\123\\Msg3.0.db", kQq + "\\123\\Image\\c.dat",
              kVideos + "\\DivX Movies\\film.divx", kVideos + "\\DivX Movies\\film.tmp",
              std::string("C:\\Users\\tester\\AppData\\Local\\Temp\\photo.jpg")}) {
            EXPECT_TRUE(host.files.AddFile(file)) << file;
        }
        host.personalFolders = {u"C:\\Users\\tester\\Documents", u"C:\\Users\\tester\\Videos"};
        host.chatStores = {u"C:\\Users\\tester\\Documents\\Tencent Files"};
        host.guardPersonal = guard;
        machine_.folders[Folder::UserProfile] = {u"C:\\Users\\tester"};
        machine_.folders[Folder::Documents] = {u"C:\\Users\\tester\\Documents"};
        machine_.folders[Folder::Video] = {u"C:\\Users\\tester\\Videos"};
        before_ = host.files.Paths();
    }

    void RunScriptLine(const std::string& line, CleanupMode mode = CleanupMode::Clean) {
        TallyingDisposal disposal(mode, report, nullptr);
        disposal.BeginRule("R");
        testing::RecordingUserInterface ui;
        RunRuleScript(host, disposal, ui, "R", line, nullptr);
        log = ui.cleanupLog;
    }

    void RunFileKey(const std::string& key, CleanupMode mode = CleanupMode::Clean) {
        const Library library = ReadWinapp2("[R *]\n" + key);
        ASSERT_EQ(library.entries.size(), 1u);
        TallyingDisposal disposal(mode, report, nullptr);
        disposal.BeginRule("R");
        testing::RecordingUserInterface ui;
        RunFileKeys(
            library.entries.at(0),
            {host.files, disposal, &host.ProtectedIdentities(), nullptr, nullptr, host.PersonalFolders()},
            machine_, ui);
        log = ui.cleanupLog;
    }

    Names Gone() const { return GoneSince(before_, host.files); }
    Names Counted() const {
        Names paths;
        for (const RemovedFile& file : report.files) {
            paths.push_back(file.path);
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    testing::MemoryScriptHost host;
    CleanupReport report;
    std::string log;

  private:
    FakeMachine machine_;
    Names before_;
};

TEST(PersonalGuard, OnlyWhatTheRuleNamesLeavesAPersonalFolderAndAChatStoreStaysWhole) {
    const struct {
        const char* scriptLine;
        const char* fileKey;
        Names gone;
        std::uint64_t keptPersonal;
    } cases[] = {
        // Match-all sweeps take caches and logs and leave documents, photos, saves and the whole store.
        {"RML C:\\Users\\tester\\Documents *.* True",
         "FileKey1=%Documents%|*|RECURSE",
         {kDocuments + "\\Game\\Logs\\run.log", kDocuments + "\\Shots\\thumbs.dat",
          kDocuments + "\\cache.tmp"},
         7},
        {"RML C:\\Users\\tester\\Documents *.* False",
         "FileKey1=%Documents%|*.*",
         {kDocuments + "\\cache.tmp"},
         2},
        // A mask that names the type takes it, but never from a chat store.
        {"RML C:\\Users\\tester\\Documents *.jpg True",
         "FileKey1=%Documents%|*.jpg|RECURSE",
         {kDocuments + "\\Shots\\a.jpg"},
         0},
        {"RML C:\\Users\\tester\\Documents *.db True",
         "FileKey1=%Documents%|*.db|RECURSE",
         {kDocuments + "\\Game\\save.db"},
         1},
        {"RML C:\\Users\\tester\\Documents *.?* True",
         "FileKey1=%Documents%|*.?*|RECURSE",
         {kDocuments + "\\Game\\Logs\\run.log", kDocuments + "\\Shots\\thumbs.dat",
          kDocuments + "\\cache.tmp"},
         7},
        // The QQ shape: the store with everything in it.
        {"RMR C:\\Users\\tester\\Documents\\Tencent Files",
         "FileKey1=%UserProfile%\\Documents\\Tencent Files|*|RECURSE",
         {},
         3},
        {"RML C:\\Users\\tester\\Documents\\Tencent##Files\\123\\Image *.* False",
         "FileKey1=%Documents%\\Tencent Files\\*\\Image|*",
         {},
         1},
        // The DivX shape: the converter's folder keeps the film, and so the folder stays.
        {"RMR C:\\Users\\tester\\Videos\\DivX Movies",
         "FileKey1=%Video%\\DivX Movies|*|REMOVESELF",
         {kVideos + "\\DivX Movies\\film.tmp"},
         1},
        // Outside the personal folders nothing changes.
        {"RML C:\\Users\\tester\\AppData\\Local\\Temp *.* False",
         "FileKey1=%UserProfile%\\AppData\\Local\\Temp|*",
         {"C:\\Users\\tester\\AppData\\Local\\Temp\\photo.jpg"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scriptLine);
        for (const CleanupMode mode : {CleanupMode::Clean, CleanupMode::Analyse}) {
            const bool clean = mode == CleanupMode::Clean;
            LivedInProfile byScript;
            byScript.RunScriptLine(c.scriptLine, mode);
            LivedInProfile byFileKey;
            byFileKey.RunFileKey(c.fileKey, mode);
            for (const LivedInProfile* profile : {&byScript, &byFileKey}) {
                EXPECT_EQ(profile->Gone(), clean ? c.gone : Names{});
                EXPECT_EQ(profile->Counted(), c.gone);
                ASSERT_EQ(profile->report.rules.size(), 1u);
                EXPECT_EQ(profile->report.rules[0].keptPersonal, c.keptPersonal);
                EXPECT_EQ(profile->report.keptPersonal.size(), c.keptPersonal);
                EXPECT_EQ(profile->log, "");
            }
        }
    }
}

TEST(PersonalGuard, AFileNamedByItsWholePathGoesButNotFromAChatStore) {
    LivedInProfile profile;
    profile.RunScriptLine("RMF C:\\Users\\tester\\Documents\\合同.docx\r\n"
                          "RMF C:\\Users\\tester\\Documents\\Tencent Files\\123\\Msg3.0.db");
    EXPECT_EQ(profile.Gone(), Names{kDocuments + "\\合同.docx"});
    EXPECT_EQ(profile.report.rules[0].keptPersonal, 1u);
    ASSERT_EQ(profile.report.keptPersonal.size(), 1u);
    EXPECT_EQ(profile.report.keptPersonal[0].path, kQq + "\\123\\Msg3.0.db");
}

// A file two lines of one rule reach is kept once for it.
TEST(PersonalGuard, AFileKeptByTwoLinesOfARuleCountsOnce) {
    LivedInProfile profile;
    profile.RunFileKey("FileKey1=%Documents%\\Shots|*\nFileKey2=%UserProfile%\\Documents\\Shots|*.*");
    EXPECT_EQ(profile.Gone(), Names{kDocuments + "\\Shots\\thumbs.dat"});
    EXPECT_EQ(profile.report.rules[0].keptPersonal, 1u);
}

TEST(PersonalGuard, TurnedOffTheRuleTakesWhatItReaches) {
    LivedInProfile profile(false);
    profile.RunScriptLine("RMR C:\\Users\\tester\\Documents\\Tencent Files");
    EXPECT_EQ(profile.Gone(),
              (Names{kQq, kQq + "\\123", kQq + "\\123\\FileRecv", kQq + "\\123\\FileRecv\\报价.pdf",
                     kQq + "\\123\\Image", kQq + "\\123\\Image\\c.dat", kQq + "\\123\\Msg3.0.db"}));
    EXPECT_EQ(profile.report.rules[0].keptPersonal, 0u);
}

} // namespace
} // namespace zc::winapp2
