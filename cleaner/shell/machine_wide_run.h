#pragma once
// "以管理员身份清理系统项目...": the window writes what its last run or
// analysis found needing administrator rights outside every user profile as
// a request file beside the run records, starts zc.exe elevated on it and,
// once it has ended, reads what it said into the pane. Declining the system's
// question changes nothing.
#include "cleaner/run/machine_wide_request.h"
#include "cleaner/store/cleaner_core.h"

#include <windows.h>

#include <string>

namespace zc {

inline constexpr UINT kMachineWideFinished = WM_APP + 5;

// The request's name in Bin\Log; the elevated run's pane goes beside it with ".pane" added.
inline constexpr const char* kMachineWideRequestName = "\\machine-wide-request.txt";

class MachineWideRun {
  public:
    MachineWideRun(HWND window, const CleanerCore& core) : window_(window), core_(core) {}
    MachineWideRun(const MachineWideRun&) = delete;
    MachineWideRun& operator=(const MachineWideRun&) = delete;
    ~MachineWideRun();

    bool Running() const { return process_ != nullptr; }
    // The pane line that says why nothing started ("" once the elevated run
    // started: kMachineWideFinished follows its end).
    std::string Start(const MachineWideRequest& request);
    // After kMachineWideFinished: the elevated run's pane text, or the line
    // that says it left none.
    std::string Finish();

  private:
    HWND window_;
    const CleanerCore& core_;
    HANDLE process_ = nullptr;
};

} // namespace zc
