// Analyses a generated tree of small files with a recursive RML line (the
// deletion guard, the walk that checks every long name against the mask and
// the list of every file with its size, nothing deleted) and, for
// comparison, walks it with bare FindFirstFileW calls that sum the sizes;
// prints the median time of each and their ratio.
//
// Usage: analysis_bench [folders [files per folder]]   (default 1000 x 100)
#include "bench/bench_tree.h"
#include "bench/silent_interface.h"
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Walked {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

void BareWalk(const std::wstring& directory, Walked& walked) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((directory + L"*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ++walked.files;
            walked.bytes += (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        } else if (data.cFileName[0] != L'.') {
            BareWalk(directory + data.cFileName + L"\\", walked);
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

template <typename Walk> double Seconds(Walk walk) {
    const auto start = std::chrono::steady_clock::now();
    walk();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const int folders = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int files = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string root = bench::TempTreePath("analysis-bench");
    bench::BuildTree(root, folders, files);

    const zc::CleanerCore core(zc::ProgramDirectory());
    zc::CleanerScriptHost host(core);
    SilentInterface ui;
    Walked bare;
    zc::CleanupReport report;
    const auto analyse = [&] {
        report = {};
        zc::TallyingDisposal analysis(zc::CleanupMode::Analyse, report, nullptr);
        analysis.BeginRule("bench");
        zc::RunRuleScript(host, analysis, ui, "bench", "RML " + root + " *.* True");
    };
    const auto walk = [&] {
        bare = {};
        BareWalk(zc::ToWide(root + "\\"), bare);
    };
    walk(); // the first walk fills the caches for both
    // Alternating order (analysis, bare, bare, analysis, ...) evens out
    // drift; the medians leave out the walks that other work on the machine
    // held up.
    constexpr int kPairs = 4;
    std::vector<double> analyses;
    std::vector<double> walks;
    for (int pair = 0; pair < kPairs; ++pair) {
        analyses.push_back(Seconds(analyse));
        walks.push_back(Seconds(walk));
        walks.push_back(Seconds(walk));
        analyses.push_back(Seconds(analyse));
    }
    const double analysed = Median(analyses);
    const double walked = Median(walks);

    std::printf("files: %d (%d folders), %d walks each, medians\n", folders * files, folders, 2 * kPairs);
    std::printf("analysis: %.3f s, %llu files, %llu bytes\n", analysed,
                static_cast<unsigned long long>(report.TotalFiles()),
                static_cast<unsigned long long>(report.TotalBytes()));
    std::printf("baseline: %.3f s, %llu files, %llu bytes\n", walked, static_cast<unsigned long long>(bare.files),
                static_cast<unsigned long long>(bare.bytes));
    std::printf("ratio analysis / baseline: %.3f\n", walked > 0 ? analysed / walked : 0.0);

    for (int f = 0; f < folders; ++f) {
        for (int i = 0; i < files; ++i) {
            zc::DeleteOneFile(root + "\\g" + std::to_string(f / 10) + "\\f" + std::to_string(f) + "\\file" +
                              std::to_string(i) + ".tmp");
        }
    }
    bench::RemoveFolders(root, folders);
    const bool agree = report.TotalFiles() == bare.files && report.TotalBytes() == bare.bytes &&
                       bare.files == static_cast<std::uint64_t>(folders) * files;
    return agree ? 0 : 1;
}
