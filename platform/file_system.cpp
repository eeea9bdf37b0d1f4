/*
 * Carries out file operations on GBK paths by converting each path to UTF-16 and calling the
 * Windows W functions; whole-file reads and writes move their bytes through CurrentFileTransfer. A
 * write goes to a uniquely named partial file beside the target, is flushed, and is then moved
 * over the target; the partial file is deleted when the write or the move fails. A read tells a
 * missing file from one that is present but unreadable by the error of the failed open.
 */
#include "platform/file_system.h"

#include "platform/file_transfer.h"
#include "platform/gbk.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace zc {
namespace {

// Lets UniqueHandle close the file on every return path.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    HANDLE handle = CreateFileW(ToWide(path).c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open becomes an empty handle that callers test as a bool, and its error stays in
    // GetLastError for them to read.
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A missing folder on the way counts as missing too.
bool IsMissingFileError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// path names the target the bytes are meant for.
bool WriteAll(const std::string& path, HANDLE file, const std::string& bytes) {
    size_t offset = 0;
    while (offset < bytes.size()) {
        unsigned long done = 0;
        // A write that reports success but moves zero bytes counts as failure, since the loop
        // would otherwise never end.
        if (!CurrentFileTransfer().Write(path, file, bytes.data() + offset,
                                         static_cast<unsigned long>(bytes.size() - offset), done) ||
            done == 0) {
            return false;
        }
        offset += done;
    }
    // The bytes reach the disk before the caller moves the file into place.
    return FlushFileBuffers(file) != 0;
}

// A new file beside the target that no one else has opened; its path goes to
// partialPath.
UniqueHandle CreatePartialFile(const std::string& target, std::string& partialPath) {
    // Process and thread ids keep partial names apart between programs and threads; for example,
    // target a.ini in process 42, thread 7 tries a.ini.42-7-0.part, then a.ini.42-7-1.part, and so
    // on.
    const std::string stem = target + "." + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetCurrentThreadId()) + "-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        partialPath = stem + std::to_string(attempt) + ".part";
        // CREATE_NEW with share mode 0: the file must be new, and no one else can open it while it
        // is written.
        UniqueHandle file = OpenFile(partialPath, GENERIC_WRITE, 0, CREATE_NEW);
        // Only a name that is already taken leads to another try; any other failure returns at
        // once, and after 100 taken names the result is empty.
        if (file || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return nullptr;
}

} // namespace

std::string ProgramDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // When the path does not fit, it is cut to fill the whole buffer, so only a length below
        // the size means it fit; otherwise the buffer doubles and the call is repeated.
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // A path with no separator gives "".
    const size_t slash = buffer.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string() : GbkFolderPath(buffer.substr(0, slash));
}

std::string GbkFolderPath(const std::wstring& path) {
    // A conversion counts only when it reads back to the same wide text; a character GBK lacks
    // would come back changed, so "" is given rather than a name for another folder.
    const auto written = [](const std::wstring& wide) {
        const std::string gbk = ToGbk(wide);
        return ToWide(gbk) == wide ? gbk : std::string();
    };
    const std::string whole = written(path);
    // An empty path rightly converts to "" and is returned without asking for a short path.
    if (!whole.empty() || path.empty()) {
        return whole;
    }
    // The first call gives the size needed, terminator included; the second gives the length
    // without it, so a length at or above needed means the short path changed between the calls.
    const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) {
        return {};
    }
    std::wstring shortPath(needed, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), needed);
    if (length == 0 || length >= needed) {
        return {};
    }
    shortPath.resize(length);
    return written(shortPath);
}

ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Other programs may still read, delete or rename the file while it is read, but not write it.
    UniqueHandle file = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (!file) {
        return IsMissingFileError(GetLastError()) ? ReadOutcome::kMissing : ReadOutcome::kFailed;
    }
    LARGE_INTEGER size{};
    // Sizes above 2^31-1 are refused, so the remaining count always fits the unsigned long passed
    // to Read.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7fffffff) {
        return ReadOutcome::kFailed;
    }
    std::string content(static_cast<size_t>(size.QuadPart), '\0');
    size_t offset = 0;
    while (offset < content.size()) {
        unsigned long done = 0;
        if (!CurrentFileTransfer().Read(path, file.get(), content.data() + offset,
                                        static_cast<unsigned long>(content.size() - offset), done)) {
            return ReadOutcome::kFailed;
        }
        if (done == 0) {
            break; // the file became shorter while it was read
        }
        offset += done;
    }
    // Only the bytes actually read are kept, so a file that shrank yields its shorter content.
    content.resize(offset);
    bytes = std::move(content);
    return ReadOutcome::kRead;
}

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    // The outcome is dropped: missing and failed reads both give empty bytes.
    ReadWholeFile(path, bytes);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::string partial;
    UniqueHandle file = CreatePartialFile(path, partial);
    if (!file) {
        return false;
    }
    const bool written = WriteAll(path, file.get(), bytes);
    // The handle is closed before the move, since the open handle with share mode 0 would block
    // it.
    file.reset();
    // The partial file replaces an existing target, and the call returns only once the move has
    // been written through to disk.
    if (written && MoveFileExW(ToWide(partial).c_str(), ToWide(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    // On any failure after creation the partial file is removed, leaving the target as it was.
    DeleteOneFile(partial);
    return false;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::uint64_t FileSizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data)) {
        // Any failure to read the attributes gives 0, not only a missing file.
        return 0;
    }
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool IsSameFileName(const std::string& a, const std::string& b) {
    const std::wstring wideA = ToWide(a);
    const std::wstring wideB = ToWide(b);
    // An ordinal comparison with TRUE ignores case by the system's uppercase table, without locale
    // rules.
    return CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateOneDirectory(const std::string& path) {
    return CreateDirectoryW(ToWide(path).c_str(), nullptr) != 0;
}

bool RemoveEmptyDirectory(const std::string& path) {
    return RemoveDirectoryW(ToWide(path).c_str()) != 0;
}

bool DeleteOneFile(const std::string& path) {
    return DeleteFileW(ToWide(path).c_str()) != 0;
}

bool CopyOneFile(const std::string& from, const std::string& to) {
    // FALSE lets the copy overwrite an existing destination.
    return CopyFileW(ToWide(from).c_str(), ToWide(to).c_str(), FALSE) != 0;
}

} // namespace zc
