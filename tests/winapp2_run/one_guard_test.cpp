// A script line and a Winapp2 FileKey aimed at the same place are let
// through or refused alike: the cleaner's own folder is never swept, its Bin
// and Rules with everything in them, the quarantine and a drive root are out
// of reach of either language.
#include "cleaner/engine/rule_error_lines.h"
#include "cleaner/script/script_interpreter.h"
#include "cleaner/winapp2/file_keys.h"
#include "cleaner/winapp2/guard_check.h"
#include "common/gbk_text.h"
#include "common/winapp2/reader.h"
#include "tests/winapp2_run/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc::winapp2 {
namespace {

const std::string kEntry = "[R *]\n";

// The cleaner lives in S:\prog, its state in Bin and Rules; S:\Q is a
// quarantine folder.
class CleanerMachine {
  public:
    CleanerMachine() {
        for (const char* file : {"S:\\top.log", "S:\\data\\a.log", "S:\\data\\b.txt", "S:\\prog\\p.exe",
                                 "S:\\prog\\Bin\\Config\\Config.zcd", "S:\\prog\\Rules\\Winapp2\\Winapp2.ini",
                                 "S:\\prog\\Rules\\Temp\\Vartemp.zct", "S:\\prog\\Tools\\t.tmp",
                                 "S:\\Q\\run1\\f.log"}) {
            EXPECT_TRUE(host.files.AddFile(file)) << file;
        }
        host.protectedFolders = {"S:\\prog", "S:\\prog\\Bin", "S:\\prog\\Rules"};
        host.offLimits = {"S:\\prog\\Bin", "S:\\prog\\Rules", "S:\\Q"};
        host.neverSwept = {"S:\\prog"};
        before_ = host.files.Paths();
    }

    std::string RunScriptLine(const std::string& line) {
        testing::RecordingUserInterface ui;
        RunRuleScript(host, ui, "R", line);
        return ui.cleanupLog;
    }

    std::string RunFileKey(const std::string& key) {
        const Library library = ReadWinapp2(kEntry + key);
        EXPECT_EQ(library.entries.size(), 1u);
        PlainDeletion deletion;
        testing::RecordingUserInterface ui;
        RunFileKeys(library.entries.at(0),
                    {host.files, deletion, &host.ProtectedIdentities(), nullptr, nullptr}, machine_, ui);
        return ui.cleanupLog;
    }

    // The check's findings as the lines a run would write for them.
    std::string CheckFileKey(const std::string& key) {
        const Library library = ReadWinapp2(kEntry + key);
        std::string lines;
        for (const Finding& finding :
             GuardFindings(library, machine_, host.files, &host.ProtectedIdentities())) {
            lines += RuleErrorLine(host.files.ToText(finding.entry),
                                   RefusalText(host.files.ToText(finding.detail)),
                                   " " + host.files.ToText(finding.key));
        }
        return lines;
    }

    Names Gone() const { return GoneSince(before_, host.files); }

    testing::MemoryScriptHost host;

  private:
    FakeMachine machine_;
    Names before_;
};

TEST(OneGuard, AScriptLineAndAFileKeyReachTheSamePlaces) {
    const struct {
        const char* scriptLine;
        const char* fileKey;
        const char* refusedKeyPath; // "" when both go ahead
        Names gone;
    } cases[] = {
        {"RML S:\\prog\\Bin\\Config *.zcd False",
         "FileKey1=S:\\prog\\Bin\\Config|*.zcd",
         "S:\\prog\\Bin\\Config",
         {}},
        {"RML S:\\prog *.* False", "FileKey1=S:\\prog|*.*", "S:\\prog", {}},
        {"RML S:\\prog\\Bin *.zcd True", "FileKey1=S:\\prog\\Bin|*.zcd|RECURSE", "S:\\prog\\Bin", {}},
        {"RML S:\\prog\\Rules\\Winapp2 *.ini False",
         "FileKey1=S:\\prog\\Rules\\Winapp2|*.ini",
         "S:\\prog\\Rules\\Winapp2",
         {}},
        {"RML S:\\PROG\\rules\\Temp\\ *.zct False",
         "FileKey1=S:\\PROG\\rules\\Temp\\|*.zct",
         "S:\\PROG\\rules\\Temp",
         {}},
        {"RML S:\\Q\\run1 *.log False", "FileKey1=S:\\Q\\run1|*.log", "S:\\Q\\run1", {}},
        {"RML s:\\q *.* True", "FileKey1=s:\\q|*.*|RECURSE", "S:\\q", {}},
        {"RML S:\\ *.* False", "FileKey1=S:\\|*.*", "S:\\", {}},
        {"RML S:\\ *.log True", "FileKey1=S:\\|*.log|RECURSE", "S:\\", {}},
        // What the guard lets through, both languages delete alike.
        {"RML S:\\ *.log False", "FileKey1=S:\\|*.log", "", {"S:\\top.log"}},
        {"RML S:\\data *.log True", "FileKey1=S:\\data|*.log|RECURSE", "", {"S:\\data\\a.log"}},
        {"RML S:\\prog *.exe False", "FileKey1=S:\\prog|*.exe", "S:\\prog", {}},
        {"RML S:\\prog\\Tools *.tmp False", "FileKey1=S:\\prog\\Tools|*.tmp", "", {"S:\\prog\\Tools\\t.tmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scriptLine);
        CleanerMachine byScript;
        const std::string scriptLog = byScript.RunScriptLine(c.scriptLine);
        CleanerMachine byFileKey;
        const std::string keyLog = byFileKey.RunFileKey(c.fileKey);

        EXPECT_EQ(byScript.Gone(), c.gone);
        EXPECT_EQ(byFileKey.Gone(), c.gone);
        const bool refused = *c.refusedKeyPath != '\0';
        EXPECT_EQ(scriptLog.find(RefusalText("")) != std::string::npos, refused) << scriptLog;
        EXPECT_EQ(keyLog, refused ? RuleErrorLine("R *", RefusalText(c.refusedKeyPath), " FileKey1") : "");
    }
}

// A folder found through a wildcard is guarded like one named outright.
TEST(OneGuard, AFolderFoundThroughAWildcardIsGuardedToo) {
    CleanerMachine machine;
    const std::string log = machine.RunFileKey("FileKey1=S:\\*|*.log;*.exe;*.zcd|RECURSE");
    EXPECT_EQ(machine.Gone(), Names({"S:\\data\\a.log"}));
    for (const char* refused : {"S:\\prog", "S:\\Q"}) {
        EXPECT_NE(log.find(RefusalText(refused)), std::string::npos) << log;
    }
}

// The check asks what a run asks, folder by folder, wildcards and all: a key
// is flagged exactly where a run refuses it.
TEST(OneGuard, TheCheckFlagsExactlyWhatARunRefuses) {
    for (const char* key :
         {"FileKey1=S:\\*|*.log;*.exe|RECURSE", "FileKey1=S:\\*\\*|*.*", "FileKey1=S:\\p*|*.exe",
          "FileKey1=S:\\data|*.log", "FileKey1=S:\\|*.*", "FileKey1=S:\\|*.log", "FileKey1=S:\\Q\\*|*.log",
          "FileKey1=S:\\nowhere\\*|*.*", "FileKey1=Q\\*|*.*"}) {
        SCOPED_TRACE(key);
        CleanerMachine machine;
        std::string refusals;
        for (const std::string& line : SplitText(machine.RunFileKey(key), "\r\n")) {
            if (line.find(RefusalText("")) != std::string::npos) {
                refusals += line + "\r\n";
            }
        }
        EXPECT_EQ(CleanerMachine().CheckFileKey(key), refusals);
    }
}

} // namespace
} // namespace zc::winapp2
