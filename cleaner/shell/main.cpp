#include "cleaner/shell/main_window.h"
#include "cleaner/shell/process_state.h"
#include "cleaner/shell/single_copy.h"
#include "platform/file_system.h"
#include "platform/library_search.h"
#include "platform/window_object.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

namespace {

int exitCode = 0;

// Runs after every other exit routine and ends the process at once: a notice
// request still waiting on the network must neither hold up the end nor run on
// while the system libraries are being unloaded.
void EndProcessAtOnce() {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    zc::SearchSystemFolderForLibraries();
    const std::string programDirectory = zc::ProgramDirectory();
    if (!zc::ClaimFolderOrShowRunningCopy(programDirectory, zc::kMainWindowClass)) {
        return 0; // the copy already running on this folder is now in front
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    std::atexit(EndProcessAtOnce);
    zc::CreateProcessState(programDirectory);

    HWND window = zc::MainWindow::Create(instance, zc::Core(), ZC_NOTICE_SERVER, ZC_WINAPP2_URL);
    zc::MainWindow::ShowAtStart(window, showCommand);
    exitCode = zc::RunMainLoop(window);
    return exitCode;
}
