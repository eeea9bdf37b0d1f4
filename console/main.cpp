// zc.exe: the cleaner's rule library from the command line.
#include "console/command_line.h"
#include "console/run_console.h"
#include "platform/file_system.h"
#include "platform/library_search.h"

int main() {
    zc::SearchSystemFolderForLibraries();
    return static_cast<int>(zc::RunConsole(zc::ReadCommandLine(), zc::ProgramDirectory(), ZC_WINAPP2_URL));
}
