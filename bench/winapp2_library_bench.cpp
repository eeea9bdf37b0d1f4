// The Winapp2 library of 4,000 entries at the published file's proportions:
// - its import (read, check, store, switches kept) against copying the same
//   file, in the same run (budget: 2 s under Wine);
// - detection of every entry on a profile where at least 100 apply, against
//   reading the stored library without detection (budget: 1 s);
// - the window's start-up to idle with the library against an empty
//   program folder (budget: 1.5x).
// Usage: winapp2_library_bench [entries]
#include "bench/silent_interface.h"
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/library/winapp2_import.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/main_window.h"
#include "common/winapp2/variables.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/winapp2_machine.h"
#include "tests/support/window_driver.h"
#include "tests/winapp2/synthetic_library.h"
#include "bench/bench_tree.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

template <class Work> double Seconds(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Makes the folders that the first DetectFile of entries without wildcards
// names, until `wanted` entries apply by it; the folders made, parents
// first, for removal.
std::vector<std::wstring> MakeEntriesApply(const zc::Winapp2Catalog& catalog, int wanted) {
    zc::Winapp2Machine machine;
    std::vector<std::wstring> made;
    int applying = 0;
    for (const zc::winapp2::Entry& entry : catalog.library.entries) {
        if (applying >= wanted) {
            break;
        }
        if (entry.detectFiles.empty() || entry.detectFiles[0].path.find_first_of(u"*?|") != std::u16string::npos) {
            continue;
        }
        const auto expansion = zc::winapp2::ExpandVariables(entry.detectFiles[0].path, machine);
        if (expansion.paths.empty()) {
            continue;
        }
        const std::wstring path(expansion.paths[0].begin(), expansion.paths[0].end());
        // Every missing folder on the way, parents first.
        for (std::size_t end = path.find(L'\\', 3); ; end = path.find(L'\\', end + 1)) {
            const std::wstring part = path.substr(0, end);
            if (CreateDirectoryW(part.c_str(), nullptr)) {
                made.push_back(part);
            }
            if (end == std::wstring::npos) {
                break;
            }
        }
        ++applying;
    }
    return made;
}

double StartToIdle(const std::string& programFolder) {
    const auto start = Clock::now();
    zc::testing::RunningProgram cleaner(programFolder + "\\Zephon Cleaner.exe", programFolder);
    const HWND window = cleaner.WaitForWindow(zc::kMainWindowClass, 60000);
    zc::testing::WaitUntil(
        [&] { return zc::testing::TextOf(GetDlgItem(window, zc::ids::kStatusBar)) == "[系统状态]待命Ing..."; },
        60000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cleaner.CloseAndWait(window);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 4000;
    const std::string folder = bench::TempTreePath("winapp2-library-bench");
    const std::string emptyProgram = folder + "\\empty";
    const std::string program = folder + "\\program";
    for (const std::string& path : {folder, emptyProgram, program}) {
        zc::CreateOneDirectory(path);
    }
    const std::string file = folder + "\\Winapp2.ini";
    zc::WriteFileBytes(file, zc::winapp2::SyntheticWinapp2(entries));
    const zc::CleanerCore core(program);
    core.CreateLayout();

    SilentInterface ui;
    bool imported = false;
    const double import = Seconds([&] { imported = zc::ImportWinapp2File(core, ui, file); });
    const double copy = Seconds([&] { zc::CopyOneFile(file, folder + "\\copy.ini"); });

    const auto unread = zc::LoadWinapp2Catalog(core, false);
    const std::vector<std::wstring> made = MakeEntriesApply(*unread, 100);
    std::shared_ptr<const zc::Winapp2Catalog> detected;
    const double reading = Seconds([&] { zc::LoadWinapp2Catalog(core, false); });
    const double detection = Seconds([&] { detected = zc::LoadWinapp2Catalog(core, true); });
    for (auto path = made.rbegin(); path != made.rend(); ++path) {
        RemoveDirectoryW(path->c_str());
    }

    for (const std::string& target : {emptyProgram, program}) {
        zc::CopyOneFile(zc::testing::WindowsPathOfUnixPath(ZC_CLEANER_EXE), target + "\\Zephon Cleaner.exe");
    }
    StartToIdle(emptyProgram); // the first start of a program under Wine pays for loading it
    double emptyStart = 0;
    double libraryStart = 0;
    for (int round = 0; round < 3; ++round) {
        emptyStart += StartToIdle(emptyProgram);
        libraryStart += StartToIdle(program);
    }

    if (!imported || detected->ApplyingCount() < 100) {
        std::printf("import failed or too few entries apply (%d)\n", detected ? detected->ApplyingCount() : -1);
        return 1;
    }
    std::printf("import of %d entries: %.0f ms (budget 2000), copying the file: %.0f ms, ratio %.1f\n", entries,
                import * 1000, copy * 1000, import / copy);
    std::printf("detection with %d applying: %.0f ms (budget 1000), reading alone: %.0f ms\n",
                detected->ApplyingCount(), detection * 1000, reading * 1000);
    std::printf("start-up to idle: %.0f ms with the library, %.0f ms empty, ratio %.2f (budget 1.5)\n",
                libraryStart / 3 * 1000, emptyStart / 3 * 1000, libraryStart / emptyStart);
    return 0;
}
