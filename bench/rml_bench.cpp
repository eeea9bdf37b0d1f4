// Deletes a generated tree of small files with RML (recursive, "*.*": the
// deletion guard with the system's protected folders, then the walk that
// checks every long name against the mask) and, for comparison, with a bare
// walk of FindFirstFileW / DeleteFileW; prints both times and their ratio.
//
// Usage: rml_bench [folders [files per folder]]   (default 1000 x 100)
#include "bench/bench_tree.h"
#include "cleaner/engine/deletion_guard.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/pattern_delete.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One listing per folder: files are deleted, subfolders entered.
int BareDelete(const std::wstring& directory) {
    int count = 0;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((directory + L"*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            count += DeleteFileW((directory + data.cFileName).c_str()) ? 1 : 0;
        } else if (data.cFileName[0] != L'.') {
            count += BareDelete(directory + data.cFileName + L"\\");
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return count;
}

template <typename Delete>
double TimeDeletion(const std::string& root, int folders, int files, Delete deleteTree, int& deleted) {
    bench::BuildTree(root, folders, files);
    const auto start = std::chrono::steady_clock::now();
    deleted = deleteTree();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The runs delete only files; the emptied folders go afterwards.
    bench::RemoveFolders(root, folders);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int folders = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int files = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string base = bench::TempTreePath("rml-bench");

    const zc::CleanerCore core(zc::ProgramDirectory());
    zc::CleanerScriptHost host(core);
    // Alternating order (RML, bare, bare, RML) evens out caches and drift.
    double rml = 0;
    double bare = 0;
    int rmlCount = 0;
    int bareCount = 0;
    for (int round = 0; round < 4; ++round) {
        int deleted = 0;
        if (round == 0 || round == 3) {
            rml += TimeDeletion(
                base, folders, files,
                [&] {
                    const auto directory = zc::DeletionGuard::Admit(base, zc::DeletionScope::FilesInTree);
                    return directory ? zc::DeleteMatchingFiles(host, *directory, "*.*", true) : 0;
                },
                deleted);
            rmlCount += deleted;
        } else {
            bare += TimeDeletion(
                base, folders, files, [&] { return BareDelete(zc::ToWide(base + "\\")); }, deleted);
            bareCount += deleted;
        }
    }
    std::printf("files per run: %d (%d folders), two runs each\n", folders * files, folders);
    std::printf("RML:      %.3f s, %d files deleted\n", rml, rmlCount);
    std::printf("baseline: %.3f s, %d files deleted\n", bare, bareCount);
    std::printf("ratio RML / baseline: %.3f\n", bare > 0 ? rml / bare : 0.0);
    return rmlCount == 2 * folders * files && bareCount == 2 * folders * files ? 0 : 1;
}
