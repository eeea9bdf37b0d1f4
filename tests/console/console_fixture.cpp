/*
 * Gives each console test its own program folder holding a copy of zc.exe, and a separate files
 * folder for inputs. The constructor copies the built program in. Zc runs that copy with the files
 * folder as the current folder, so relative names in arguments resolve there. PlaceFile and
 * PlacePackage write inputs into that folder and return full paths, which ImportRule quotes into
 * an import command. LinesOf splits captured output on CRLF.
 */
#include "tests/console/console_fixture.h"

#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/support/window_driver.h"

namespace zc::testing {

// exe_ is declared after programFolder_, so the folder already exists when its path is joined
// here.
ConsoleTest::ConsoleTest() : exe_(programFolder_ / "zc.exe") {
    EXPECT_TRUE(CopyOneFile(WindowsPathOfUnixPath(ZC_CONSOLE_EXE), exe_));
}

ConsoleRun ConsoleTest::Zc(const std::wstring& arguments, bool closedOutput) const {
    return RunConsoleProgram(exe_, arguments, files_.Path(), closedOutput);
}

std::string ConsoleTest::PlaceFile(const std::string& name, const std::string& bytes) const {
    const std::string path = files_ / name;
    EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
    return path;
}

std::string ConsoleTest::PlacePackage(const RuleSpec& rule, const std::string& fileName) const {
    // An empty fileName falls back to the rule's name plus ".zcp", so a rule named Chrome is
    // written to Chrome.zcp.
    return PlaceFile(fileName.empty() ? rule.name + ".zcp" : fileName, PackageBytes(rule));
}

void ConsoleTest::ImportRule(const RuleSpec& rule) const {
    const ConsoleRun run = Zc(L"import \"" + ToWide(PlacePackage(rule)) + L"\"");
    // An ASSERT inside this void helper only returns from the helper, and the calling test
    // continues after a failed import.
    ASSERT_EQ(run.exitCode, 0u) << run.out << run.err;
}

std::vector<std::string> LinesOf(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find("\r\n", start);
        if (end == std::string::npos) {
            end = output.size();
        }
        lines.push_back(output.substr(start, end - start));
        // Skipping two characters drops the CRLF, so "a\r\nb\r\n" gives {"a","b"} with no empty
        // last line, "" gives {}, and a lone LF stays inside its line.
        start = end + 2;
    }
    return lines;
}

} // namespace zc::testing
