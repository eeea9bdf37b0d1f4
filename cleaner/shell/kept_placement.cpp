#include "cleaner/shell/kept_placement.h"

#include "cleaner/store/config_values.h"

namespace zc {

bool RestoreKeptPlacement(HWND window, const CleanerCore& core) {
    WindowPlace kept;
    if (!ReadWindowPlace(core, kept)) {
        return false;
    }
    // Workspace coordinates differ from the screen's only by a task bar on
    // the left or top, which leaves the window on the same monitor.
    const RECT normal{kept.left, kept.top, kept.right, kept.bottom};
    if (MonitorFromRect(&normal, MONITOR_DEFAULTTONULL) == nullptr) {
        return false;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement)) {
        return false;
    }
    placement.flags = 0;
    placement.showCmd = SW_HIDE; // the start shows it
    placement.rcNormalPosition = normal;
    SetWindowPlacement(window, &placement);
    return kept.maximised;
}

void KeepPlacement(HWND window, const CleanerCore& core) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement)) {
        return;
    }
    const RECT& normal = placement.rcNormalPosition;
    const bool maximised =
        placement.showCmd == SW_SHOWMAXIMIZED ||
        (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    WriteWindowPlace(core, {normal.left, normal.top, normal.right, normal.bottom, maximised});
}

} // namespace zc
