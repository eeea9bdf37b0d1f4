// What the deletion guard costs a library of many rules: each rule removes a
// tree that is missing (RMR and a recursive RML), against the same number of
// rules that only write a line, and against those rules plus the one look-up
// of each missing path that any deletion needs. One script host serves each
// library, as one run does, so the protected folders are resolved once per
// library.
// Usage: guard_cost_bench [RULES...]   (default: 100 1000)
#include "bench/silent_interface.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/file_system.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t* const kMissingPaths[] = {L"C:\\zc-missing\\cache", L"C:\\zc-missing\\logs"};

// lookUp: each rule also looks the missing paths up, as the walk must.
double RunLibrary(const zc::CleanerCore& core, int rules, const std::string& script, bool lookUp) {
    const auto start = std::chrono::steady_clock::now();
    zc::CleanerScriptHost host(core);
    SilentInterface ui;
    for (int rule = 0; rule < rules; ++rule) {
        zc::RunRuleScript(host, ui, "Rule" + std::to_string(rule), script);
        for (const wchar_t* path : kMissingPaths) {
            if (lookUp && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
                std::printf("the missing folder exists\n");
            }
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) {
        sizes = {100, 1000};
    }
    const zc::CleanerCore core(zc::ProgramDirectory());
    const std::string removal = "RMR C:\\zc-missing\\cache\r\nRML C:\\zc-missing\\logs *.log True";
    const std::string echo = "ECHO one\r\nECHO two";
    for (const int rules : sizes) {
        // Alternating order (removal, echo, look-up, look-up, echo, removal) evens out caches and drift.
        double removing = 0;
        double echoing = 0;
        double lookingUp = 0;
        for (int round = 0; round < 6; ++round) {
            if (round == 0 || round == 5) {
                removing += RunLibrary(core, rules, removal, false);
            } else if (round == 1 || round == 4) {
                echoing += RunLibrary(core, rules, echo, false);
            } else {
                lookingUp += RunLibrary(core, rules, echo, true);
            }
        }
        const auto perRuleMs = [rules](double seconds) { return seconds / 2 / rules * 1000; };
        std::printf(
            "%d rules (two runs each): removing %.3f s, echoing %.3f s, echoing and looking up %.3f s\n",
            rules, removing, echoing, lookingUp);
        std::printf("  per rule beyond echoing: %.3f ms; beyond the look-ups of the missing paths: %.3f ms\n",
                    perRuleMs(removing - echoing), perRuleMs(removing - lookingUp));
    }
    return 0;
}
