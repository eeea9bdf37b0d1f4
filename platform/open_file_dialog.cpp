/*
 * Shows the open-file dialog with a filter built from the given type choices, and returns the
 * picked path converted to GBK.
 */
#include "platform/open_file_dialog.h"

#include "platform/gbk.h"

#include <commdlg.h>

#include <cwchar>

namespace zc {

std::string ChooseFileToOpen(HWND owner, const std::vector<FileTypeChoice>& types, DWORD extraFlags) {
    std::wstring filter;
    for (const FileTypeChoice& type : types) {
        // Each choice adds its name and its patterns, each ended by a NUL. The string's own
        // terminator then ends the whole list.
        filter += ToWide(type.name) + L'\0' + type.patterns + L'\0';
    }
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrFilter = filter.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | extraFlags;
    if (!GetOpenFileNameW(&dialog)) {
        return "";
    }
    path.resize(std::wcslen(path.c_str()));
    return ToGbk(path);
}

} // namespace zc
