// Deletes a generated tree of small files with RML (recursive, "*.*": the
// deletion guard with the system's protected folders, then the walk that
// checks every long name against the mask and keeps a person's own files in
// their folders) and, for comparison, with the same walk without the
// personal-file guard and with a bare walk of FindFirstFileW / DeleteFileW;
// prints the times and their ratios. The tree lies outside every personal
// folder, where the guard is to cost nothing.
//
// Usage: rml_bench [folders [files per folder]]   (default 1000 x 100)
#include "bench/bench_tree.h"
#include "cleaner/engine/deletion_guard.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/pattern_delete.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <iterator>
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
    const auto rmlWith = [&](const zc::PersonalPlaces* personal) {
        const auto directory = zc::DeletionGuard::Admit(base, zc::DeletionScope::FilesInTree);
        zc::PlainDeletion deletion;
        const zc::Walk walk{host.Tree(), deletion, &host.ProtectedIdentities(), nullptr, nullptr, personal};
        return directory ? zc::DeleteMatchingFiles(walk, *directory, "*.*", true).removedFiles : 0;
    };
    // Mirrored order (guarded, unguarded, bare, bare, unguarded, guarded) evens out caches and drift.
    double times[3] = {};
    int counts[3] = {};
    for (const int kind : {0, 1, 2, 2, 1, 0}) {
        int deleted = 0;
        times[kind] += TimeDeletion(
            base, folders, files,
            [&] {
                return kind == 0   ? rmlWith(host.PersonalFolders())
                       : kind == 1 ? rmlWith(nullptr)
                                   : BareDelete(zc::ToWide(base + "\\"));
            },
            deleted);
        counts[kind] += deleted;
    }
    std::printf("files per run: %d (%d folders), two runs each\n", folders * files, folders);
    std::printf("RML:                        %.3f s, %d files deleted\n", times[0], counts[0]);
    std::printf("RML without personal guard: %.3f s, %d files deleted\n", times[1], counts[1]);
    std::printf("baseline:                   %.3f s, %d files deleted\n", times[2], counts[2]);
    std::printf("ratio RML / RML without personal guard: %.3f\n", times[1] > 0 ? times[0] / times[1] : 0.0);
    std::printf("ratio RML / baseline: %.3f\n", times[2] > 0 ? times[0] / times[2] : 0.0);
    const bool allDeleted = std::all_of(std::begin(counts), std::end(counts),
                                        [&](int count) { return count == 2 * folders * files; });
    return host.PersonalFolders() != nullptr && allDeleted ? 0 : 1;
}
