/*
 * Starts the rules maker. It sets up library search and the tab control class that the main window
 * needs, and finds the program folder. It then runs the main window, which uses that folder both
 * as the place for packages and as the parent of the export's working folder.
 */
#include "platform/file_system.h"
#include "platform/library_search.h"
#include "platform/window_object.h"
#include "platform/window_text.h"
#include "rulesmaker/export_package.h"
#include "rulesmaker/maker_window.h"

#include <windows.h>
#include <commctrl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    zc::SearchSystemFolderForLibraries();
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    // The export's working folder is made fresh below the program folder and removed again.
    const std::string programDirectory = zc::ProgramDirectory();
    // Without a program folder, no window is made and an error box is shown instead.
    if (programDirectory.empty()) {
        zc::ShowMessageBox(nullptr, zc::kProgramFolderUnnamed, zc::kMakerCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    return zc::RunMainWindow(zc::MakerWindow::Create(instance, programDirectory, programDirectory),
                             showCommand);
}
