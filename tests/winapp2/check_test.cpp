// The check's findings and their lines: what the reader found plus the
// variables this machine does not know, in the order of the file.
#include "common/winapp2/check.h"
#include "tests/winapp2/fake_machine.h"

#include <gtest/gtest.h>

namespace zc::winapp2 {
namespace {

// Tests CheckWinapp2 through CheckLines. CheckLines reads a text with ReadWinapp2 and checks it
// against a FakeMachine that knows only the AppData folder and the TEMP variable. It then turns
// each finding into its display line with FindingText. The expected vectors fix both the wording
// and the order: a finding about the whole file comes first, then findings follow by line, and two
// findings on one line keep the order the check gives them.
std::vector<std::u16string> CheckLines(const std::string& text) {
    FakeMachine machine;
    machine.folders[Folder::AppData] = {u"C:\\Users\\Ann\\AppData\\Roaming"};
    machine.environment[u"TEMP"] = u"C:\\Temp";
    std::vector<std::u16string> lines;
    for (const Finding& finding : CheckWinapp2(ReadWinapp2(text), machine)) {
        lines.push_back(FindingText(finding));
    }
    return lines;
}

TEST(Winapp2Check, ReportsEachFaultWithItsEntryAndKey) {
    EXPECT_EQ(
        CheckLines("[Good *]\nLangSecRef=3021\nDetectFile=%AppData%\\Good\nFileKey1=%Temp%\\Good|*.tmp\n"
                   "[Faulty *]\nLangSecRef=3021\n"
                   "DetectFile=%RootDir%\\Faulty\n"
                   "FileKey1=%AppData%\\Faulty|*.log\n"
                   "FileKey3=%AppData%\\%Nope%\\x|*.log\n"
                   "ExcludeKey1=PATH|%Bad%\\Keep\\|*.ini\n"
                   "RegKey1=HKCU\\Software\\Faulty|\n"
                   "[faulty *]\nLangSecRef=3021\nFileKey1=%AppData%\\Other|*.log\n"),
        (std::vector<std::u16string>{
            u"第7行 [Faulty *] DetectFile：未知的变量，该键无法使用：%RootDir%",
            u"第9行 [Faulty *] FileKey3：编号不连续，应为FileKey2",
            u"第9行 [Faulty *] FileKey3：未知的变量，该键无法使用：%Nope%",
            u"第10行 [Faulty *] ExcludeKey1：未知的变量，该键无法使用：%Bad%",
            u"第11行 [Faulty *] RegKey1：“|”后缺少值名，已忽略",
            u"第12行 [faulty *]：与前面的条目同名（不区分大小写）",
        }));
}

TEST(Winapp2Check, ReportsAFileThatIsNotWinapp2) {
    EXPECT_EQ(CheckLines("[Settings]\nLanguage=1\n"), (std::vector<std::u16string>{
                                                          u"没有任何条目含FileKey或RegKey，不是Winapp2规则库",
                                                          u"第1行 [Settings]：条目名应以“ *”结尾",
                                                          u"第1行 [Settings]：缺少LangSecRef或Section",
                                                          u"第1行 [Settings]：条目没有FileKey或RegKey",
                                                          u"第2行 [Settings] Language：无法识别的键，已忽略",
                                                      }));
    // One byte over kLargestFile draws the size finding alone, with no entry findings.
    std::string huge(kLargestFile + 1, ';');
    EXPECT_EQ(CheckLines(huge), (std::vector<std::u16string>{u"文件超过16 MiB，不是Winapp2规则库"}));
}

} // namespace
} // namespace zc::winapp2
