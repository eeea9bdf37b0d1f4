#pragma once
// Updating the Winapp2 library from the web: the current file is downloaded
// whole and then checked and installed as an imported file is. Or from the
// copy the downloads carry beside the programs.
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <string>

namespace zc {

// Downloads the library from the URL and replaces the installed one with it,
// keeping the switches of entries still in it. False, with an "[ERROR]" line
// and a message saying why and nothing changed, when the download fails or
// the file does not pass the import's checks. Blocks for the whole download:
// a window calls it on a worker thread.
bool UpdateWinapp2(const CleanerCore& core, UserInterface& ui, const std::string& url);

// Imports the program folder's Winapp2.ini exactly as "加入规则" imports that
// file: no entry is switched on. False, with an "[ERROR]" line and a message
// and nothing changed, when the program folder holds no such file.
bool ImportBundledWinapp2(const CleanerCore& core, UserInterface& ui);

} // namespace zc
