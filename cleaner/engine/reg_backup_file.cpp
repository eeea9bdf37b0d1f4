/*
 * Appends registry text to a backup file, one file for the current user and one for the rest of
 * the machine. The text is written as UTF-16 little-endian. A byte-order mark and kRegFileHeader
 * are added only when the file is empty, then the data is flushed to disk before returning.
 */
#include "cleaner/engine/reg_backup_file.h"

#include "cleaner/engine/reg_file_text.h"

#include <windows.h>

namespace zc {
namespace {

void AddLittleEndian(std::u16string_view text, std::string& bytes) {
    for (const char16_t c : text) {
        // Low byte first. For example, U+FEFF becomes the bytes FF FE, which is the little-endian
        // byte-order mark.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
}

} // namespace

bool RegBackupFile::Append(winapp2::RegistryRoot root, const std::u16string& regText) {
    const std::wstring& path = root == winapp2::RegistryRoot::CurrentUser ? userPath_ : machinePath_;
    // OPEN_ALWAYS creates the file on first use. FILE_APPEND_DATA places every write at the end.
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size = {};
    // If the size cannot be read, size stays 0 and a header is built, but written is already
    // false, so nothing is written.
    bool written = GetFileSizeEx(file, &size) != 0;
    std::string bytes;
    if (size.QuadPart == 0) {
        AddLittleEndian(u"\xFEFF", bytes);
        AddLittleEndian(kRegFileHeader, bytes);
    }
    AddLittleEndian(regText, bytes);
    DWORD count = 0;
    written = written && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
              count == bytes.size() && FlushFileBuffers(file);
    CloseHandle(file);
    return written;
}

} // namespace zc
