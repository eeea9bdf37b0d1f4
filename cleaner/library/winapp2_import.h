#pragma once
// Adding or updating the Winapp2 library: the file is checked as a whole and
// replaces the installed one only when it is a Winapp2 library; the switches
// of entries still in it are kept, those of the others dropped.
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <string>

namespace zc {

// A file the import dialog offers as a library rather than a package.
bool IsWinapp2FileName(const std::string& path);

// The file at the path; false, with a message and nothing changed, when it
// cannot be read, is larger than a library may be or is not one. The pane
// says how many entries were read and which keys were skipped and why.
bool ImportWinapp2File(const CleanerCore& core, UserInterface& ui, const std::string& path);

// The same for bytes from elsewhere (a download), named by source in the messages.
bool ImportWinapp2Bytes(const CleanerCore& core, UserInterface& ui, const std::string& bytes,
                        const std::string& source);

// "[INFO]Winapp2 规则库中有 N 条规则适用于本机\r\n", once detection is done.
std::string ApplyingLine(int applying, int entries);

} // namespace zc
