// What recoverable cleaning costs: the same tree removed by a deleting run
// and by a recoverable run (RMR), and the recoverable run given back whole.
// Building the trees is not timed.
// Usage: quarantine_bench [FOLDERS FILES_PER_FOLDER]   (default: 1000 100)
#include "bench/bench_tree.h"
#include "bench/silent_interface.h"
#include "cleaner/engine/quarantine_folders.h"
#include "cleaner/engine/quarantine_runs.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/file_system.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// runName: a recoverable run into the quarantine under this name; none: a deleting run.
double RemoveTree(const zc::CleanerCore& core, const std::string& root,
                  const std::optional<std::string>& runName) {
    const auto start = std::chrono::steady_clock::now();
    zc::CleanerScriptHost host(core);
    zc::CleanupReport report;
    zc::TallyingDisposal disposal(zc::CleanupMode::Clean, report, nullptr);
    std::optional<zc::RunQuarantineFolders> folders;
    std::optional<zc::Quarantine> quarantine;
    if (runName) {
        folders.emplace(*runName);
        quarantine.emplace(*folders);
        disposal.MoveTo(*quarantine);
    }
    disposal.BeginRule("Bench");
    SilentInterface ui;
    zc::RunRuleScript(host, disposal, ui, "Bench", "RMR " + root);
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    const int folders = argc == 3 ? std::atoi(argv[1]) : 1000;
    const int filesPerFolder = argc == 3 ? std::atoi(argv[2]) : 100;
    const zc::CleanerCore core(zc::ProgramDirectory());
    const std::string root = bench::TempTreePath("quarantine");
    const std::string runName = "bench-" + std::to_string(GetCurrentProcessId());
    const std::wstring volume = zc::ToWide(root.substr(0, 3));

    // Deleting, recoverable and restoring in turn, twice, each on a fresh tree.
    double deleting = 0;
    double moving = 0;
    double restoring = 0;
    for (int round = 0; round < 2; ++round) {
        bench::BuildTree(root, folders, filesPerFolder);
        deleting += RemoveTree(core, root, std::nullopt);
        bench::BuildTree(root, folders, filesPerFolder);
        const std::string name = runName + "-" + std::to_string(round);
        moving += RemoveTree(core, root, name);
        const auto start = std::chrono::steady_clock::now();
        for (const zc::QuarantineRun& run : zc::ListQuarantineRuns({volume})) {
            if (run.name == name) {
                zc::RestoreFiles(run);
            }
        }
        restoring += Seconds(start);
        RemoveTree(core, root, std::nullopt);
    }
    const int files = folders * filesPerFolder;
    std::printf("%d files (two runs each): deleting %.2f s, recoverable %.2f s, restoring %.2f s\n", files,
                deleting, moving, restoring);
    std::printf("  recoverable / deleting: %.2fx; restoring / recoverable: %.2fx\n", moving / deleting,
                restoring / moving);
    return 0;
}
