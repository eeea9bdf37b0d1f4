#pragma once
// Runs a cleanup or an analysis on a worker thread, reporting to the main
// window as it goes; the window posts kCleanupFinished when it ends.
#include "cleaner/run/cleanup_run.h"
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zc {

inline constexpr UINT kCleanupFinished = WM_APP + 2;

class CleanupWorker {
  public:
    CleanupWorker(HWND window, const CleanerCore& core, UserInterface& windowInterface)
        : window_(window), core_(core), ui_(windowInterface) {}
    CleanupWorker(const CleanupWorker&) = delete;
    CleanupWorker& operator=(const CleanupWorker&) = delete;
    ~CleanupWorker();

    bool Running() const { return thread_ != nullptr; }
    // Running and not yet at its end: kCleanupFinished is not yet on its way.
    bool Working() const { return Running() && !ended_; }
    // Nothing when one is running already. skip: rules to pass over this time.
    // A new analysis drops the last one.
    // winapp2: the library as the window last detected it.
    void Start(CleanupMode mode, std::vector<std::string> skip = {},
               std::shared_ptr<const Winapp2Catalog> winapp2 = nullptr);
    // The run ends before its next file or line.
    void RequestStop() { stop_ = true; }
    // After kCleanupFinished: waits for the thread's end; an analysis becomes
    // the last analysis.
    void Finish();
    // The report of the last analysis that ended; nothing before the first
    // and while an analysis runs.
    const std::shared_ptr<const CleanupReport>& LastAnalysis() const { return lastAnalysis_; }
    // What the last run or analysis that ended found needing administrator
    // rights outside every user profile; empty before the first.
    const MachineWideRequest& MachineWideNeeds() const { return machineWide_; }
    // Stops the run and waits for its end while the window thread answers the
    // calls the worker makes on it; kCleanupFinished is then on its way.
    void StopAndWaitForEnd();
    // The same, then Finish().
    void StopAndWait();

  private:
    static DWORD WINAPI Work(LPVOID self);

    HWND window_;
    const CleanerCore& core_;
    UserInterface& ui_;
    HANDLE thread_ = nullptr;
    CleanupMode mode_ = CleanupMode::Clean;
    std::vector<std::string> skip_;
    std::shared_ptr<const Winapp2Catalog> winapp2_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    // The lists of an analysis may hold many thousands of paths: the worker
    // frees the one a new analysis replaces, so the window never waits for it.
    std::shared_ptr<const CleanupReport> replacedAnalysis_;
    std::shared_ptr<const CleanupReport> newAnalysis_;
    std::shared_ptr<const CleanupReport> lastAnalysis_;
    MachineWideRequest newMachineWide_;
    MachineWideRequest machineWide_;
};

} // namespace zc
