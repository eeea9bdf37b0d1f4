// A cleanup run through the real window: Zephon Cleaner, started in a fresh
// program folder with one rule (a recursive RML over a generated tree of
// small files), is sent a click on "执行应用清理". The time from the click to
// the run's total line in the pane is compared with the time of the same RML
// deletion done in this process. Meanwhile the pane's text is read every
// 50 ms: each read waits for the window's thread, so the longest read is the
// longest the window left a message unanswered. The same longest wait is
// measured over an analysis of the tree followed by a second one, which
// replaces the first analysis and its list of every file.
//
// Usage: window_run_bench [folders [files per folder]]   (default 1000 x 100)
#include "bench/bench_tree.h"
#include "cleaner/engine/deletion_guard.h"
#include "cleaner/script/cleaner_script_host.h"
#include "cleaner/script/pattern_delete.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/main_window.h"
#include "platform/file_system.h"
#include "tests/script/rule_installer.h"
#include "tests/support/window_driver.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct WindowRun {
    double seconds = 0;
    double longestAnswer = 0; // seconds
    int reads = 0;
};

// The pane's text, and how long the window took to give it.
std::string ReadPane(HWND pane, double& answerSeconds) {
    wchar_t text[4096] = {};
    DWORD_PTR copied = 0;
    const auto start = Clock::now();
    SendMessageTimeoutW(pane, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 60000, &copied);
    answerSeconds = SecondsSince(start);
    return zc::ToGbk(text);
}

// Clicks the button and reads the pane until it shows the line of the end
// and the window has taken the end ("分析" is enabled again).
WindowRun RunThroughWindow(HWND window, int button, const char* endLine) {
    HWND pane = GetDlgItem(window, zc::ids::kCleanupLog);
    SendMessageW(pane, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    WindowRun run;
    const auto start = Clock::now();
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
    for (;;) {
        double answer = 0;
        const bool ended = ReadPane(pane, answer).find(endLine) != std::string::npos &&
                           IsWindowEnabled(GetDlgItem(window, zc::ids::kAnalyse));
        run.longestAnswer = std::max(run.longestAnswer, answer);
        ++run.reads;
        if (ended) {
            break;
        }
        Sleep(50);
    }
    run.seconds = SecondsSince(start);
    return run;
}

double RunInProcess(zc::CleanerScriptHost& host, const std::string& root) {
    const auto start = Clock::now();
    if (const auto directory = zc::DeletionGuard::Admit(root, zc::DeletionScope::FilesInTree)) {
        zc::DeleteMatchingFiles(host, *directory, "*.*", true);
    }
    return SecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    const int folders = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int files = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string root = bench::TempTreePath("window-run-bench");
    const std::string programFolder = bench::TempTreePath("window-run-bench-program");
    zc::CreateOneDirectory(programFolder);
    const std::string program = programFolder + "\\Zephon Cleaner.exe";
    zc::CopyOneFile(zc::testing::WindowsPathOfUnixPath(ZC_CLEANER_EXE), program);
    const zc::CleanerCore core(programFolder);
    core.CreateLayout();
    zc::testing::InstallRule(core, "bench", "RML " + root + " *.* True");

    zc::testing::RunningProgram cleaner(program, programFolder);
    const HWND window = cleaner.WaitForWindow(zc::kMainWindowClass);
    zc::testing::WaitUntil(
        [&] { return zc::testing::TextOf(GetDlgItem(window, zc::ids::kStatusBar)) == "[系统状态]待命Ing..."; },
        60000);

    zc::CleanerScriptHost host(core);
    double inProcess = 0;
    WindowRun throughWindow;
    for (int round = 0; round < 4; ++round) { // in process, window, window, in process
        bench::BuildTree(root, folders, files);
        if (round == 0 || round == 3) {
            inProcess += RunInProcess(host, root);
        } else {
            const WindowRun run = RunThroughWindow(window, zc::ids::kRunCleanup, "本次清理共删除");
            throughWindow.seconds += run.seconds;
            throughWindow.longestAnswer = std::max(throughWindow.longestAnswer, run.longestAnswer);
            throughWindow.reads += run.reads;
        }
        bench::RemoveFolders(root, folders);
    }
    bench::BuildTree(root, folders, files);
    WindowRun analyses;
    for (int analysis = 0; analysis < 2; ++analysis) {
        const WindowRun run = RunThroughWindow(window, zc::ids::kAnalyse, "[分析]合计");
        analyses.longestAnswer = std::max(analyses.longestAnswer, run.longestAnswer);
        analyses.reads += run.reads;
    }
    RunInProcess(host, root);
    bench::RemoveFolders(root, folders);
    cleaner.CloseAndWait(window);

    std::printf("files per run: %d (%d folders), two runs each\n", folders * files, folders);
    std::printf("RML in process:     %.3f s\n", inProcess);
    std::printf("run through window: %.3f s\n", throughWindow.seconds);
    std::printf("ratio window / in process: %.3f\n", inProcess > 0 ? throughWindow.seconds / inProcess : 0.0);
    std::printf("longest wait for the window during the runs: %.1f ms (%d reads)\n",
                throughWindow.longestAnswer * 1000, throughWindow.reads);
    std::printf("longest wait for the window during an analysis and a second one: %.1f ms (%d reads)\n",
                analyses.longestAnswer * 1000, analyses.reads);
    const bool gone = !zc::FileExists(root);
    return gone ? 0 : 1;
}
