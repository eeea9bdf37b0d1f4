// The rule check on arbitrary scripts: it never fails, every finding names a
// line of the script, and every line that a run on an empty in-memory
// machine cannot read or whose deletion the guard refuses has a finding, so
// the check flags at least what the run refuses where no machine decides.
#include "cleaner/script/rule_check.h"
#include "cleaner/script/script_interpreter.h"
#include "fuzz/fuzz_check.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (script.find('\0') != std::string::npos) {
        return 0; // script texts end at their first zero byte
    }
    const std::vector<zc::RuleFinding> findings = zc::CheckRuleScript(script);
    const std::vector<std::string> lines = zc::ScriptLines(script);
    for (const zc::RuleFinding& finding : findings) {
        FUZZ_CHECK(finding.line >= 1 && finding.line <= static_cast<int>(lines.size()));
        FUZZ_CHECK(!zc::ExplanationOf(finding.problem).empty());
    }

    // Line by line, so that each message belongs to its line; the variable store carries over.
    zc::testing::MemoryScriptHost host;
    host.protectedFolders.push_back("C:\\Users\\tester\\Documents");
    int lineNumber = 0;
    for (const std::string& line : lines) {
        ++lineNumber;
        zc::testing::RecordingUserInterface ui;
        zc::RunRuleScript(host, ui, "R", line);
        if (StartsWith(ui.cleanupLog, "[ERROR]执行规则  R时，路径不完整或受保护，已拒绝删除：") ||
            StartsWith(ui.cleanupLog, "[ERROR]执行规则  R时，有无法识别的脚本命令")) {
            FUZZ_CHECK(
                std::any_of(findings.begin(), findings.end(), [lineNumber](const zc::RuleFinding& finding) {
                    return finding.line == lineNumber;
                }));
        }
    }
    return 0;
}
