// What writing a run's record as the run goes costs: the files of a generated
// tree deleted one by one with DeleteFileW alone, and with each deletion also
// written to a run record, in alternating rounds (bare, recorded, recorded,
// bare); prints both times and their ratio, and the time of the record's
// lines alone, which a busy machine disturbs less.
//
// Usage: run_record_bench [folders [files per folder]]   (default 200 x 100)
#include "bench/bench_tree.h"
#include "cleaner/engine/run_record.h"
#include "cleaner/store/cleaner_core.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> FilesOfTree(const std::string& root, int folders, int filesPerFolder) {
    std::vector<std::string> files;
    for (int f = 0; f < folders; ++f) {
        for (int i = 0; i < filesPerFolder; ++i) {
            files.push_back(root + "\\g" + std::to_string(f / 10) + "\\f" + std::to_string(f) + "\\file" +
                            std::to_string(i) + ".tmp");
        }
    }
    return files;
}

// record: nullptr for the bare deletion.
double DeleteFiles(const std::vector<std::string>& files, const zc::CleanerCore* record) {
    const auto start = Clock::now();
    if (record == nullptr) {
        for (const std::string& file : files) {
            DeleteFileW(zc::ToWide(file).c_str());
        }
    } else {
        zc::RunRecord runRecord(*record);
        for (const std::string& file : files) {
            if (DeleteFileW(zc::ToWide(file).c_str())) {
                runRecord.AddFile(file, 10);
            }
        }
        runRecord.Close(files.size());
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int folders = argc > 1 ? std::atoi(argv[1]) : 200;
    const int files = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string root = bench::TempTreePath("run-record-bench");
    const std::string programFolder = bench::TempTreePath("run-record-bench-program");
    zc::CreateOneDirectory(programFolder);
    const zc::CleanerCore core(programFolder);
    core.CreateLayout();
    const std::vector<std::string> paths = FilesOfTree(root, folders, files);

    double bare = 0;
    double recorded = 0;
    for (int round = 0; round < 4; ++round) { // bare, recorded, recorded, bare
        bench::BuildTree(root, folders, files);
        const bool bareRound = round == 0 || round == 3;
        (bareRound ? bare : recorded) += DeleteFiles(paths, bareRound ? nullptr : &core);
        bench::RemoveFolders(root, folders);
    }
    std::printf("files per round: %d, two rounds each\n", folders * files);
    std::printf("DeleteFileW alone:        %.3f s\n", bare);
    std::printf("DeleteFileW and a record: %.3f s\n", recorded);
    std::printf("ratio recorded / bare: %.3f\n", bare > 0 ? recorded / bare : 0.0);

    const auto start = Clock::now();
    zc::RunRecord linesOnly(core);
    for (const std::string& path : paths) {
        linesOnly.AddFile(path, 10);
    }
    linesOnly.Close(paths.size());
    const double lines = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("the record's lines alone: %.3f s (%.2f us a file; DeleteFileW alone: %.2f us a file)\n",
                lines, lines * 1e6 / paths.size(), bare * 1e6 / (2.0 * paths.size()));
    return zc::FileExists(root) ? 1 : 0;
}
