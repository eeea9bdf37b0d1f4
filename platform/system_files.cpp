/*
 * Gives FileOperations its Windows form. Listing and link calls pass through to the zc helpers,
 * and deletions take the extended-length path. A folder's identity is its final, link-resolved
 * path, upper-cased and case-folded. SystemFiles hands out one shared instance, made on first use.
 */
#include "platform/system_files.h"

#include "common/folded_names.h"
#include "common/windows_path.h"
#include "platform/directory_search.h"
#include "platform/gbk.h"
#include "platform/system_path.h"

#include <windows.h>

namespace zc {
namespace {

// "\\?\C:\x" as "C:\x", "\\?\UNC\server\share" as "\\server\share".
std::wstring WithoutExtendedPrefix(const std::wstring& path) {
    // The UNC form is tested first because it also begins with the four-character prefix;
    // otherwise "\\?\UNC\srv\s" would become "UNC\srv\s".
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        return L"\\\\" + path.substr(8);
    }
    return path.compare(0, 4, L"\\\\?\\") == 0 ? path.substr(4) : path;
}

std::string FinalDirectoryPath(const std::string& path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a directory. Full sharing lets the open
    // succeed while others use the folder.
    const HANDLE handle = CreateFileW(ToSystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return "";
    }
    BY_HANDLE_FILE_INFORMATION information{};
    std::wstring final(32768, L'\0');
    DWORD length = 0;
    if (GetFileInformationByHandle(handle, &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(handle);
    // A length at or above the buffer size is the size the call needs, not a path it wrote, so it
    // fails just like 0.
    if (length == 0 || length >= final.size()) {
        return "";
    }
    final.resize(length);
    CharUpperBuffW(final.data(), length);
    return ToGbk(WithoutExtendedPrefix(final));
}

class WindowsFiles : public FileOperations {
  public:
    std::vector<DirectoryEntry> ListMatches(const std::string& pattern) override {
        return zc::ListMatches(pattern);
    }
    bool AnythingMatches(const std::string& pattern) override { return zc::AnythingMatches(pattern); }
    bool IsLink(const std::string& path) override { return zc::IsLink(path); }
    bool RemoveLink(const std::string& path) override { return zc::RemoveLink(path); }
    bool DeleteOneFile(const std::string& path) override {
        return DeleteFileW(ToSystemPath(path).c_str()) != 0;
    }
    bool RemoveEmptyDirectory(const std::string& path) override {
        return RemoveDirectoryW(ToSystemPath(path).c_str()) != 0;
    }
    std::string FolderIdentity(const std::string& path) override {
        const std::string final = FinalDirectoryPath(path);
        // An empty identity means the path would not open, is not a folder, or gave no final path.
        return final.empty() ? "" : FoldCase(ReadWindowsPath(final).text);
    }
};

} // namespace

FileOperations& SystemFiles() {
    static WindowsFiles files;
    return files;
}

} // namespace zc
