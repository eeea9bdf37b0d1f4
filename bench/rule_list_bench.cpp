// Refresh of the rule list, a cleanup run and a click on a check mark over
// 500 and over 2,000 registered rules (one in fifty switched on, each with a
// one-line script), with the ratio of the 2,000-rule time to the 500-rule
// time. Linear growth gives about 4. Usage: rule_list_bench [small [large]]
#include "bench/silent_interface.h"
#include "cleaner/run/cleanup_run.h"
#include "cleaner/store/registration_list.h"
#include "cleaner/store/rule_list.h"
#include "cleaner/store/store_paths.h"
#include "common/seal.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/working_folder.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A library of rules written the way imports and switches leave it.
void BuildLibrary(const zc::CleanerCore& core, int rules) {
    // The layout must exist before the rule folders and store files are written into it.
    core.CreateLayout();
    std::string list;
    std::string rulesFile;
    std::string switches = "[ProgramStatus]\r\n";
    for (int i = 0; i < rules; ++i) {
        const std::string name = "Rule" + std::to_string(i);
        // Each registration is preceded by a CRLF, so the list text starts with a line break.
        list += "\r\n" + zc::RegistrationLine(name);
        rulesFile += "[" + name + "]\r\nType=Program\r\n";
        // Rules 0, 50, 100 and so on are switched on: 10 of 500 rules, 40 of 2,000. Rule1 starts
        // off, which the click later changes.
        switches += name + (i % 50 == 0 ? "=True\r\n" : "=False\r\n");
        const std::string folder = core.PathOf("\\Rules\\Program\\" + name);
        zc::CreateOneDirectory(folder);
        zc::WriteFileBytes(folder + "\\Member.zcc",
                           "[Basic]\r\nName=" + name + "\r\nAuthor=A\r\nVersion=1\r\nProgramName=P\r\n");
        // The one-line script is stored sealed with the default script key.
        zc::WriteFileBytes(folder + "\\Main.zcc", zc::SealBytes("ECHO " + name, zc::kDefaultScriptKey));
    }
    // Only the registration list goes through the core's sealed writer; the rules and switch files
    // are plain bytes.
    core.WriteSealedText(list, core.PathOf(zc::paths::kConfigList));
    zc::WriteFileBytes(core.PathOf(zc::paths::kRules), rulesFile);
    zc::WriteFileBytes(core.PathOf(zc::paths::kSum), switches);
}

// Seconds for each of the three steps that Measure times in sequence.
struct Times {
    double refresh;
    double cleanup;
    double click;
};

Times Measure(const std::string& root, int rules) {
    // Both sizes use the same folder, so any leftovers are removed first and each library starts
    // empty.
    zc::RemoveWorkingFolder(root);
    zc::CreateOneDirectory(root);
    const zc::CleanerCore core(root);
    BuildLibrary(core, rules);
    SilentInterface ui;
    zc::MarksOnlyCheckList list;
    const auto start = std::chrono::steady_clock::now();
    // Reading the list falls inside the refresh time.
    const std::vector<zc::RuleListEntry> read = zc::ReadRuleList(core);
    zc::RefreshRuleList(core, ui, list, read);
    const auto refreshed = std::chrono::steady_clock::now();
    zc::RunCleanup(core, ui);
    const auto cleaned = std::chrono::steady_clock::now();
    // Row 1 is Rule1, which BuildLibrary left off because 1 % 50 != 0; the check below expects it
    // stored as True.
    list.SetChecked(1, true); // the user checks a second rule
    zc::StoreRuleSwitches(core, read, list);
    const auto clicked = std::chrono::steady_clock::now();
    const std::string lastPosition =
        zc::ReadIniValue(core.PathOf(zc::paths::kListPositions), "RUNI", std::to_string(rules - 1));
    // On failure the process exits with 1, so no misleading times are printed.
    if (list.Count() != rules || lastPosition != "Rule" + std::to_string(rules - 1) ||
        zc::FileExists(core.PathOf(zc::paths::kVariableStore)) ||
        zc::ReadIniValue(core.PathOf(zc::paths::kSum), "ProgramStatus", "Rule1") != "True") {
        std::printf("the files after %d rules are not as they should be\n", rules);
        std::exit(1);
    }
    zc::RemoveWorkingFolder(root);
    // The four time points are taken back to back, so each duration covers one step only.
    return {std::chrono::duration<double>(refreshed - start).count(),
            std::chrono::duration<double>(cleaned - refreshed).count(),
            std::chrono::duration<double>(clicked - cleaned).count()};
}

} // namespace

int main(int argc, char** argv) {
    const int small = argc > 1 ? std::atoi(argv[1]) : 500;
    const int large = argc > 2 ? std::atoi(argv[2]) : 2000;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    char root[MAX_PATH * 2];
    // The wide temporary path is converted to code page 936 (GBK). The buffer is twice MAX_PATH
    // because a character can take two bytes.
    WideCharToMultiByte(936, 0, temp, -1, root, sizeof root, nullptr, nullptr);
    const std::string folder = std::string(root) + "zc-rule-list-bench";

    // The small library is measured first; Measure clears the shared folder before each build and
    // after each run.
    const Times few = Measure(folder, small);
    const Times many = Measure(folder, large);
    std::printf("refresh: %d rules %.3f s, %d rules %.3f s, ratio %.2f\n", small, few.refresh, large,
                many.refresh, many.refresh / few.refresh);
    std::printf("cleanup run: %d rules %.3f s, %d rules %.3f s, ratio %.2f\n", small, few.cleanup, large,
                many.cleanup, many.cleanup / few.cleanup);
    std::printf("check mark click: %d rules %.3f s, %d rules %.3f s, ratio %.2f\n", small, few.click, large,
                many.click, many.click / few.click);
    return 0;
}
