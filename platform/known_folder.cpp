/*
 * Asks the shell for a known folder's path without checking that it exists, freeing the shell's
 * buffer in every case.
 */
#include "platform/known_folder.h"

#include <shlobj.h>

namespace zc {

std::wstring KnownFolderPath(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
        folder = path;
    }
    CoTaskMemFree(path);
    return folder;
}

} // namespace zc
