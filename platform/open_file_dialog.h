#pragma once
// The system's open-file dialog, with GBK texts.
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

namespace zc {

// A choice of the dialog's type list: its GBK name ("规则包 (*.zcp)") and its
// patterns ("*.zcp", several with ";" between them).
struct FileTypeChoice {
    std::string name;
    std::wstring patterns;
};

// The file the user picks over owner, offering the types in their order, as
// a GBK path; "" when none was picked. extraFlags adds OFN_ flags such as
// OFN_FILEMUSTEXIST.
std::string ChooseFileToOpen(HWND owner, const std::vector<FileTypeChoice>& types, DWORD extraFlags = 0);

} // namespace zc
