#pragma once
// The modal window "恢复已清理的文件": the recoverable runs in the quarantine
// (time, files, size), the files of the chosen run with a search box, and
// buttons that give back the whole run or the chosen files and import the
// run's registry backup.
#include "cleaner/store/cleaner_core.h"

#include <windows.h>

namespace zc {

// Identifiers of the window's controls (tests use them).
enum : int {
    kRestoreRuns = 3101,
    kRestoreSearchLabel = 3102,
    kRestoreSearch = 3103,
    kRestoreFiles = 3104,
    kRestoreRunButton = 3105,
    kRestoreSelectedButton = 3106,
    kRestoreRegistryButton = 3107,
};

inline constexpr const wchar_t* kRestoreWindowClass = L"ZephonCleanerRestore";

// Shows the window over owner and returns when it is closed; while it is
// open, another call brings it to the front instead.
void ShowRestoreWindow(HWND owner, const CleanerCore& core);

} // namespace zc
