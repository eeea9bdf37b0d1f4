// Script line handling against the in-memory machine: how lines are split,
// classified and expanded, and what the deletions reach.
#include "cleaner/script/script_interpreter.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using testing::MemoryFiles;
using Names = std::vector<std::string>;

// The log line expected for a line that no command matches: the rule name R, the 1-based line
// number, then CRLF.
std::string Unrecognised(int line) {
    return "[ERROR]执行规则  R时，有无法识别的脚本命令，请升级软件版本或询问作者，此位于脚本行：" +
           std::to_string(line) + "\r\n";
}

// Data with a dot-named folder and a link out of it.
void AddData(MemoryFiles& files) {
    for (const char* file : {"C:\\data\\a.log", "C:\\data\\sub\\b.log", "C:\\data\\.git\\c.log",
                             "C:\\outside\\keep.log", "C:\\outside\\inner\\deep.log"}) {
        files.AddFile(file);
    }
    // The link inside the data points out of it, to C:\outside.
    files.AddLink("C:\\data\\sub\\link", "C:\\outside");
}

// Each call uses a new RecordingUserInterface, so the returned log holds only this script's
// output.
std::string RunScript(ScriptHost& host, const std::string& script) {
    testing::RecordingUserInterface ui;
    RunRuleScript(host, ui, "R", script);
    return ui.cleanupLog;
}

// Removed paths in the order the fake recorded their removal.
Names RemovedPaths(const MemoryFiles& files) {
    Names removed;
    for (const testing::Removal& removal : files.Removals()) {
        removed.push_back(removal.removed);
    }
    return removed;
}

class ScriptLinesTest : public ::testing::Test {
  protected:
    // Every fixture test starts with the data from AddData.
    void SetUp() override { AddData(host_.files); }
    std::string Run(const std::string& script) { return RunScript(host_, script); }
    // "@" in a script stands for the data folder.
    static std::string InData(std::string text) {
        // The search goes on from at + 1. The replacement holds no '@', so each '@' in the text is
        // replaced once.
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
            text.replace(at, 1, "C:\\data");
        }
        return text;
    }

    testing::MemoryScriptHost host_;
};

// Pairs are taken from the left, so "###" becomes a blank and then "#", and "####" becomes two
// blanks. A lone "#" and the empty string pass unchanged.
TEST(DoubleHashToSpace, ReplacesPairsLeftToRight) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a##b", "a b"},
        {"a###b", "a #b"},
        {"a####b", "a  b"},
        {"##", " "},
        {"#", "#"},
        {"", ""},
        // "\x81##" is one double-byte character followed by "#": no pair starts on its second byte.
        {"\x81###", "\x81# "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleHashToSpace(c.in), c.out) << c.in;
    }
}

// A keyword counts only in capitals, at the very start of the line and followed by a blank. ECHO
// prints everything after that one blank as written, with no "##" replaced. Lines split only at
// CRLF, so a lone \n or \r stays inside the line. An unknown hive, a switch other than True/False,
// and words after the switch all pass without an error.
TEST_F(ScriptLinesTest, ClassifiesLinesByTheirKeyword) {
    const struct {
        const char* script;
        std::string log;
    } cases[] = {
        {"ECHO a\r\n\r\nFOO\r\n", "[INFO][R]a\r\n" + Unrecognised(3)},
        {"ECHO ", "[INFO][R]\r\n"},
        {"ECHO  two  blanks ##", "[INFO][R] two  blanks ##\r\n"},
        {"ECHO", Unrecognised(1)},
        {"echo x", Unrecognised(1)},
        {" ECHO x", Unrecognised(1)},
        {"Echo x\r\nRMF\r\nRMRX", Unrecognised(1) + Unrecognised(2) + Unrecognised(3)},
        {"   ", Unrecognised(1)},
        {" // note", Unrecognised(1)},
        {"//note\r\n////\r\n//", ""},
        {"\r\n\r\nECHO third", "[INFO][R]third\r\n"},
        {"ECHO a\nECHO b\nFOO", "[INFO][R]a\nECHO b\nFOO\r\n"},
        {"ECHO a\rb", "[INFO][R]a\rb\r\n"},
        {"", ""},
        {"GETREG v", Unrecognised(1)},
        {"GETREG v CURRENT_USER", Unrecognised(1)},
        {"GETREG v CURRENT_USER ", Unrecognised(1)},
        {"GETREG v NOWHERE x\\y", ""},
        {"GETREG v current_user x\\y", ""},
        {"RML @", Unrecognised(1)},
        {"RML @ *.log", Unrecognised(1)},
        {"RML @ *.log yes", ""},
        {"RML @ *.log True extra words\r\nECHO next", "[INFO][R]next\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(InData(c.script)), c.log) << c.script;
    }
}

TEST_F(ScriptLinesTest, AnEmptyPathFieldDeletesNothing) {
    // The current directory is inside the data, so a relative reading would reach files.
    ASSERT_TRUE(host_.files.SetCurrentDirectory("C:\\data"));
    // Each line has only blanks, or "####", where the path should be.
    for (const char* line : {"RML  *.log True", "RML  *.* False", "RMR ", "RMR    ", "RMF ", "RMF ####"}) {
        Run(line);
        EXPECT_TRUE(host_.files.Removals().empty()) << line;
    }
}

// The key and value names match in any case. A trailing backslash reads the value with an empty
// name, and text with no backslash is a value directly under the hive. Text ends at the first
// blank, so "A B\c" reads nothing. A missing value sets the variable empty, while an unknown hive
// spelling (lower case or an HKEY_ prefix) leaves it as it was.
TEST_F(ScriptLinesTest, GetregSplitsTheValueNameOffAtTheLastBackslash) {
    // "\x95\x5C" is one double-byte character whose second byte is "\".
    host_.SetRegistryText(RegistryHive::CurrentUser, "Software\\Zc", "dir", "C:\\data");
    host_.SetRegistryText(RegistryHive::CurrentUser, "Software\\Zc", "", "default");
    host_.SetRegistryText(RegistryHive::LocalMachine, "", "top", "root value");
    host_.SetRegistryText(RegistryHive::Users, "Software\\\x95\x5C", "v", "key with a trail byte");
    host_.SetRegistryText(RegistryHive::CurrentConfig, "Software", "\x95\x5C", "value with a trail byte");
    host_.SetRegistryText(RegistryHive::ClassesRoot, "A B", "c", "never read: the path ends at the blank");
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"GETREG v CURRENT_USER Software\\Zc\\dir", "C:\\data"},
        {"GETREG v CURRENT_USER software\\zc\\DIR", "C:\\data"},
        {"GETREG v CURRENT_USER Software\\Zc\\", "default"},
        {"GETREG v LOCAL_MACHINE top", "root value"},
        {"GETREG v USERS Software\\\x95\x5C\\v", "key with a trail byte"},
        {"GETREG v CURRENT_CONFIG Software\\\x95\x5C", "value with a trail byte"},
        {"GETREG v CLASSES_ROOT A B\\c", ""},
        {"GETREG v CURRENT_USER Software\\Zc\\missing", ""},
        {"GETREG v current_user Software\\Zc\\dir", "unchanged"},
        {"GETREG v HKEY_CURRENT_USER Software\\Zc\\dir", "unchanged"},
    };
    for (const auto& c : cases) {
        // The variable is reset before every case, so "unchanged" can show that a line did not
        // store it.
        host_.StoreVariable("R", "v", "unchanged");
        EXPECT_EQ(Run(std::string(c.line) + "\r\nECHO [%%v%%]"),
                  "[INFO][R][" + std::string(c.value) + "]\r\n")
            << c.line;
    }
}

// Each line is expanded when it runs, so the first ECHO prints an empty value. Once GETREG has
// run, %%D%% matches d in any case, and %%USER%% is the host's userName.
TEST_F(ScriptLinesTest, VariablesAreExpandedLineByLine) {
    host_.userName = "\xD5\xC5\xC8\xFD";
    host_.SetRegistryText(RegistryHive::CurrentUser, "Software\\Zc", "dir", "C:\\data");
    EXPECT_EQ(Run("ECHO [%%d%%]\r\nGETREG d CURRENT_USER Software\\Zc\\dir\r\nRMF %%D%%\\a.log\r\n"
                  "ECHO %%USER%% %%d%%"),
              "[INFO][R][]\r\n[INFO][R]\xD5\xC5\xC8\xFD C:\\data\r\n");
    // The only removal is the file that the expanded RMF names.
    EXPECT_EQ(RemovedPaths(host_.files), (Names{"C:\\data\\a.log"}));
}

// Each case builds its own host, so removals from one script do not carry into the next.
TEST(ScriptLines, ALinkIsRemovedItselfAndNeverEntered) {
    const struct {
        const char* script;
        Names removed;
    } cases[] = {
        {"RMR C:\\data\\sub\\link", {"C:\\data\\sub\\link"}},
        // The dot-named folder stays, so the data folder stays too.
        {"RMR C:\\data", {"C:\\data\\a.log", "C:\\data\\sub\\b.log", "C:\\data\\sub\\link", "C:\\data\\sub"}},
        {"RML C:\\data *.* True", {"C:\\data\\a.log", "C:\\data\\sub\\b.log"}},
        {"RML C:\\data\\sub\\link *.log True", {"C:\\outside\\inner\\deep.log", "C:\\outside\\keep.log"}},
    };
    for (const auto& c : cases) {
        testing::MemoryScriptHost host;
        AddData(host.files);
        RunScript(host, c.script);
        EXPECT_EQ(RemovedPaths(host.files), c.removed) << c.script;
    }
}

} // namespace
} // namespace zc
