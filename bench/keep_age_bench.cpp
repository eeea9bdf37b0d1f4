// Deletes a generated tree of small files with RML (recursive, "*.*") as a
// cleanup run does, with a keep list of 1,000 entries and an age limit and
// without either, in turns; prints the quickest time of each and their ratio.
// None of the entries keeps a file of the tree (they lie beside it, on its
// drive and on others, half of them folders with masks), and the age limit is
// measured from a clock two days ahead, so both runs delete the same files
// and the difference is the cost of asking.
//
// Usage: keep_age_bench [folders [files per folder]]   (default 1000 x 100)
#include "bench/bench_tree.h"
#include "bench/silent_interface.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/script_interpreter.h"
#include "common/user_keep.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kEntries = 1000;
constexpr int kRounds = 8;

zc::KeepList ThousandEntries(const std::string& root) {
    zc::KeepList list;
    const std::u16string beside = zc::ToUtf16(root) + u"-kept\\";
    for (int i = 0; i < kEntries; ++i) {
        const std::u16string number = zc::ToUtf16(std::to_string(i));
        const std::u16string text = i % 4 == 0   ? beside + u"folder" + number
                                    : i % 4 == 1 ? beside + u"masked" + number + u"\\*.log;*.tmp"
                                    : i % 4 == 2 ? u"D:\\Data\\Project" + number + u"\\*.bak"
                                                 : u"E:\\Archive\\" + number;
        const zc::KeepEntryRead read = zc::ReadKeepEntry(text);
        if (read.problem == zc::KeepProblem::None) {
            list.Add(read.entry);
        }
    }
    return list;
}

std::uint64_t TwoDaysAhead() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime) + 2 * zc::kFileTimeDay;
}

} // namespace

int main(int argc, char** argv) {
    const int folders = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int files = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string base = bench::TempTreePath("keep-age-bench");

    const zc::CleanerCore core(zc::ProgramDirectory());
    const zc::KeepList list = ThousandEntries(base);
    const zc::AgeLimit age(TwoDaysAhead(), 1);
    const std::string script = "RML " + base + " *.* True";
    // Alternating order (without, with, with, without, ...) evens out caches
    // and drift; the quickest run of each kind is the least disturbed by
    // other work on the machine.
    double plain = 1e9;
    double kept = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const bool withKeeps = round % 4 == 1 || round % 4 == 2;
        bench::BuildTree(base, folders, files);
        zc::CleanerScriptHost host(core);
        SilentInterface ui;
        zc::PlainDeletion deletion;
        zc::UserKeep keep(withKeeps ? &list : nullptr, withKeeps ? &age : nullptr);
        const auto start = std::chrono::steady_clock::now();
        zc::RunRuleScript(host, deletion, ui, "Bench", script, &keep);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double& quickest = withKeeps ? kept : plain;
        quickest = std::min(quickest, seconds);
        // The folders go only when every file in them went.
        bench::RemoveFolders(base, folders);
        if (zc::IsDirectory(base)) {
            std::printf("round %d left files behind\n", round);
            return 1;
        }
    }
    std::printf("files per run: %d (%d folders), %d runs each, the quickest counts\n", folders * files,
                folders, kRounds / 2);
    std::printf("with %d keep entries and an age limit: %.3f s\n", kEntries, kept);
    std::printf("without:                                %.3f s\n", plain);
    std::printf("ratio with / without: %.3f\n", plain > 0 ? kept / plain : 0.0);
    return 0;
}
