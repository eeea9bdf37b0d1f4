#include "platform/system_tree.h"

#include "platform/gbk.h"
#include "platform/listed_entry.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace zc {
namespace {

constexpr ACCESS_MASK kListAndDelete = FILE_LIST_DIRECTORY | DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr ACCESS_MASK kList = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ULONG kOpenForWalk =
    FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT;

std::wstring Wide(const FileName& name) {
    return std::wstring(name.begin(), name.end());
}

FileName Name(const wchar_t* text, std::size_t length) {
    return FileName(text, text + length);
}

HANDLE AsHandle(FileTree::Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

FileTree::Handle AsTreeHandle(HANDLE handle) {
    return reinterpret_cast<FileTree::Handle>(handle);
}

// Paths of MAX_PATH characters and more in the extended form, which Windows
// takes as they stand; the callers pass paths already resolved.
std::wstring SystemPathOf(const FileName& path) {
    std::wstring wide = Wide(path);
    if (wide.size() < MAX_PATH || wide.compare(0, 4, L"\\\\?\\") == 0) {
        return wide;
    }
    return wide.compare(0, 2, L"\\\\") == 0 ? L"\\\\?\\UNC\\" + wide.substr(2) : L"\\\\?\\" + wide;
}

// NtCreateFile relative to an open directory: the only way to open a listed
// name without reading a path again. Bound at first use from ntdll, which
// every Windows process has loaded.
using NtCreateFileRoutine = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                             PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);

NtCreateFileRoutine CreateFileRoutine() {
    static const NtCreateFileRoutine routine = reinterpret_cast<NtCreateFileRoutine>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCreateFile")));
    return routine;
}

constexpr NTSTATUS kStatusInvalidParameter = static_cast<NTSTATUS>(0xC000000DL);

// Opens the name relative to the directory; handle is null unless the status is 0.
NTSTATUS OpenRelativeWithStatus(HANDLE directory, const FileName& name, ACCESS_MASK access, ULONG options,
                                HANDLE& handle) {
    handle = nullptr;
    const NtCreateFileRoutine create = CreateFileRoutine();
    if (!create || name.empty() || name.size() * sizeof(wchar_t) > 0xFFFE) {
        return kStatusInvalidParameter;
    }
    std::wstring wide = Wide(name);
    UNICODE_STRING text{static_cast<USHORT>(wide.size() * sizeof(wchar_t)),
                        static_cast<USHORT>(wide.size() * sizeof(wchar_t)), wide.data()};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, directory, nullptr);
    IO_STATUS_BLOCK status{};
    const NTSTATUS result =
        create(&handle, access, &attributes, &status, nullptr, 0, kShareAll, FILE_OPEN, options, nullptr, 0);
    if (result != 0) {
        handle = nullptr;
    }
    return result;
}

HANDLE OpenRelative(HANDLE directory, const FileName& name, ACCESS_MASK access, ULONG options) {
    HANDLE handle = nullptr;
    OpenRelativeWithStatus(directory, name, access, options, handle);
    return handle;
}

using RtlNtStatusToDosErrorRoutine = ULONG(NTAPI*)(NTSTATUS);

// The Windows error code of a status of the native calls.
DWORD ErrorOfStatus(NTSTATUS status) {
    static const RtlNtStatusToDosErrorRoutine routine =
        reinterpret_cast<RtlNtStatusToDosErrorRoutine>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError")));
    return routine ? routine(status) : ERROR_GEN_FAILURE;
}

// The error of the last removal or move of a file by this thread; 0 when the
// file stayed on purpose or was gone already.
thread_local DWORD lastRemovalError = 0;

// Records why a removal or move fails and gives false.
bool FailsWith(DWORD error) {
    lastRemovalError = error;
    return false;
}

// The system's own words for an error, in program text.
std::string SystemMessageOf(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", length);
    LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    return message.empty() ? "错误 " + std::to_string(error) : ToGbk(message);
}

RemovalProblem ProblemOf(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return {};
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return {RemovalFailure::NeedsAdmin, ""};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return {RemovalFailure::InUse, ""};
    default:
        return {RemovalFailure::Other, SystemMessageOf(error)};
    }
}

// NtSetInformationFile: a rename into a folder given by handle, which the
// documented SetFileInformationByHandle does not promise to pass on.
using NtSetInformationFileRoutine = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG,
                                                     FILE_INFORMATION_CLASS);

NtSetInformationFileRoutine SetInformationRoutine() {
    static const NtSetInformationFileRoutine routine = reinterpret_cast<NtSetInformationFileRoutine>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetInformationFile")));
    return routine;
}

std::uint64_t Ticks(const LARGE_INTEGER& time) {
    return static_cast<std::uint64_t>(time.QuadPart);
}

// Renames an open file into the folder under the new name, never replacing
// what is there; a rename never leaves the volume.
bool RenameInto(HANDLE file, HANDLE folder, const FileName& newName) {
    const NtSetInformationFileRoutine setInformation = SetInformationRoutine();
    if (!setInformation || newName.empty() || newName.size() * sizeof(wchar_t) > 0xFFFE) {
        return false;
    }
    const ULONG nameBytes = static_cast<ULONG>(newName.size() * sizeof(wchar_t));
    // Never shorter than the structure itself, whose name part holds one
    // character: a shorter buffer is refused.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = folder;
    rename->FileNameLength = nameBytes;
    std::copy(newName.begin(), newName.end(), reinterpret_cast<char16_t*>(rename->FileName));
    IO_STATUS_BLOCK status{};
    const NTSTATUS result =
        setInformation(file, &status, rename, static_cast<ULONG>(buffer.size()), FileRenameInformation);
    return result == 0 || FailsWith(ErrorOfStatus(result));
}

// A file opened by itself: its times and attributes are read through its handle.
bool MoveOpenFile(HANDLE file, HANDLE folder, const FileName& newName,
                  const FileTree::BeforeMove& beforeMove) {
    FILE_BASIC_INFO basic;
    return GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof(basic)) &&
           (basic.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
           beforeMove({Ticks(basic.CreationTime), Ticks(basic.LastWriteTime)}) &&
           RenameInto(file, folder, newName);
}

// FileDispositionInfoEx and its flags, which older headers lack.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr ULONG kDispositionDelete = 0x1;
constexpr ULONG kDispositionPosixSemantics = 0x2;
constexpr ULONG kDispositionIgnoreReadOnly = 0x10;

// Marks the open file or empty folder for deletion. Where the system has
// POSIX semantics its name goes when this handle closes, even while another
// program holds it open (the old call leaves it pending until that program
// lets go); a read-only file goes too when evenReadOnly. Elsewhere the old call.
bool MarkForDeletion(HANDLE handle, bool evenReadOnly = false) {
    ULONG flags =
        kDispositionDelete | kDispositionPosixSemantics | (evenReadOnly ? kDispositionIgnoreReadOnly : 0);
    if (SetFileInformationByHandle(handle, kFileDispositionInfoEx, &flags, sizeof(flags))) {
        return true;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition)) ||
           FailsWith(GetLastError());
}

std::uint64_t IndexOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
}

using NtQueryInformationFileRoutine = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG,
                                                       FILE_INFORMATION_CLASS);

NtQueryInformationFileRoutine QueryInformationRoutine() {
    static const NtQueryInformationFileRoutine routine =
        reinterpret_cast<NtQueryInformationFileRoutine>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    return routine;
}

// The attributes and the file number of an open file. Unlike
// GetFileInformationByHandle it does not ask for the volume's serial number,
// which the walk already has from the top folder and which costs a round trip
// to the mount manager under Wine for every folder.
struct AttributesAndIndex {
    DWORD attributes = 0;
    std::uint64_t index = 0;
};

std::optional<AttributesAndIndex> AttributesAndIndexOf(HANDLE handle) {
    constexpr auto kFileInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);
    const NtQueryInformationFileRoutine query = QueryInformationRoutine();
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER index{};
    IO_STATUS_BLOCK status{};
    if (!query || !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic)) ||
        query(handle, &status, &index, sizeof(index), kFileInternalInformation) < 0) {
        return std::nullopt;
    }
    return AttributesAndIndex{basic.FileAttributes, static_cast<std::uint64_t>(index.QuadPart)};
}

// The reparse tag of what the path names, the link itself when it is one.
DWORD ReparseTagAt(const std::wstring& path) {
    const std::optional<WIN32_FIND_DATAW> listed = ListedEntry(path);
    return listed && (listed->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? listed->dwReserved0 : 0;
}

FileName FinalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            return Name(path.data(), length);
        }
        path.resize(length + 1);
    }
    return {};
}

// "\\?\C:\" or "\\?\UNC\server\share": a root in its final spelling.
bool IsVolumeRootPath(const FileName& finalPath) {
    const std::wstring path = Wide(finalPath);
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        const std::size_t server = path.find(L'\\', 8);
        const std::size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
        return share == std::wstring::npos || share + 1 == path.size();
    }
    return path.size() <= 7 && path.compare(0, 4, L"\\\\?\\") == 0;
}

// Whether the listed file is gone from its directory once the handle that
// marked it is closed. A mark is no deletion: a file another program holds
// open stays pending until it lets go, and a handle may take the mark for a
// file its account cannot delete, which then stays (Wine does so; Windows
// refuses the open instead): both are failures, with their reasons.
bool IsGone(HANDLE directory, const TreeEntry& entry) {
    constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034L);
    constexpr NTSTATUS kStatusDeletePending = static_cast<NTSTATUS>(0xC0000056L);
    HANDLE file = nullptr;
    const NTSTATUS status = OpenRelativeWithStatus(directory, entry.name, FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                                   FILE_NON_DIRECTORY_FILE | kOpenForWalk, file);
    if (status == kStatusObjectNameNotFound) {
        return true;
    }
    if (!file) {
        return FailsWith(status == kStatusDeletePending ? ERROR_SHARING_VIOLATION : ErrorOfStatus(status));
    }
    // Another file of the same name made since is not the one removed.
    const std::optional<AttributesAndIndex> information = AttributesAndIndexOf(file);
    CloseHandle(file);
    return (information && entry.file != 0 && information->index != entry.file) ||
           FailsWith(ERROR_ACCESS_DENIED);
}

class WindowsTree : public FileTree {
  public:
    std::optional<Opened> Open(const FileName& path, bool followLink) override {
        const std::wstring system = SystemPathOf(path);
        const DWORD pathAttributes = GetFileAttributesW(system.c_str());
        if (pathAttributes == INVALID_FILE_ATTRIBUTES) {
            return std::nullopt;
        }
        const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
        HANDLE handle =
            CreateFileW(system.c_str(), kListAndDelete, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            handle = CreateFileW(system.c_str(), kList, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
        }
        BY_HANDLE_FILE_INFORMATION information;
        if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) {
            lastRemovalError = GetLastError();
            if (handle != INVALID_HANDLE_VALUE) {
                CloseHandle(handle);
            }
            // There but locked or denied: nothing can go, and the caller says so.
            Opened unopened;
            unopened.kind = ClassifyEntry(pathAttributes, 0);
            unopened.isDirectory = (pathAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return unopened;
        }
        // Wine shows a link as what it leads to once it is open: the
        // attributes read through the path tell it.
        DWORD attributes = information.dwFileAttributes;
        if (!followLink) {
            attributes |= pathAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        }
        const DWORD tag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? ReparseTagAt(system) : 0;
        Opened opened;
        opened.handle = AsTreeHandle(handle);
        opened.kind = ClassifyEntry(attributes, tag);
        opened.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        opened.identity = {information.dwVolumeSerialNumber, IndexOf(information)};
        opened.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
        opened.lastWritten = (std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                             information.ftLastWriteTime.dwLowDateTime;
        opened.created = (std::uint64_t{information.ftCreationTime.dwHighDateTime} << 32) |
                         information.ftCreationTime.dwLowDateTime;
        opened.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        if (opened.kind == EntryKind::Directory) {
            opened.exactPath = FinalPathOf(handle);
            opened.isVolumeRoot = IsVolumeRootPath(opened.exactPath);
        } else if (opened.kind == EntryKind::File) {
            opened.exactPath = FinalPathOf(handle);
        }
        return opened;
    }

    Handle OpenChildDirectory(Handle directory, const TreeEntry& entry) override {
        HANDLE handle =
            OpenRelative(AsHandle(directory), entry.name, kListAndDelete, FILE_DIRECTORY_FILE | kOpenForWalk);
        if (!handle) {
            const NTSTATUS status = OpenRelativeWithStatus(AsHandle(directory), entry.name, kList,
                                                           FILE_DIRECTORY_FILE | kOpenForWalk, handle);
            lastRemovalError = handle ? 0 : ErrorOfStatus(status);
        }
        if (!handle) {
            return 0;
        }
        lastRemovalError = 0;
        // Still the plain folder that was listed, not a link put in its place.
        const std::optional<AttributesAndIndex> information = AttributesAndIndexOf(handle);
        if (!information || (information->attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
            (entry.file != 0 && information->index != entry.file)) {
            CloseHandle(handle);
            return 0;
        }
        return AsTreeHandle(handle);
    }

    bool List(Handle directory, std::vector<TreeEntry>& entries) override {
        std::vector<char> buffer(64 * 1024);
        FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
        while (GetFileInformationByHandleEx(AsHandle(directory), kind, buffer.data(),
                                            static_cast<DWORD>(buffer.size()))) {
            kind = FileIdBothDirectoryInfo;
            for (std::size_t at = 0;;) {
                const auto& found = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
                AddEntry(found, entries);
                if (found.NextEntryOffset == 0) {
                    break;
                }
                at += found.NextEntryOffset;
            }
        }
        const DWORD error = GetLastError();
        lastRemovalError = error == ERROR_NO_MORE_FILES ? 0 : error;
        return error == ERROR_NO_MORE_FILES;
    }

    bool RemoveChildFile(Handle directory, const TreeEntry& entry, bool evenReadOnly) override {
        lastRemovalError = 0;
        if (entry.readOnly && !evenReadOnly) {
            return false; // stays on purpose
        }
        const ACCESS_MASK access = DELETE | SYNCHRONIZE | (evenReadOnly ? FILE_WRITE_ATTRIBUTES : 0);
        HANDLE file = nullptr;
        const NTSTATUS status = OpenRelativeWithStatus(AsHandle(directory), entry.name, access,
                                                       FILE_NON_DIRECTORY_FILE | kOpenForWalk, file);
        if (!file) {
            return FailsWith(ErrorOfStatus(status));
        }
        bool marked = MarkForDeletion(file, evenReadOnly);
        if (!marked && evenReadOnly) {
            FILE_BASIC_INFO basic{};
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
            marked = SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic)) &&
                     MarkForDeletion(file);
        }
        CloseHandle(file);
        return marked && IsGone(AsHandle(directory), entry);
    }

    // A handle of 0 is a target that could not be opened: the opening said why.
    bool RemoveOpened(Handle handle) override {
        if (handle == 0) {
            return false;
        }
        lastRemovalError = 0;
        return MarkForDeletion(AsHandle(handle));
    }

    RemovalProblem LastProblem() override { return ProblemOf(lastRemovalError); }

    RemovalProblem CheckChildRemovable(Handle directory, const TreeEntry& entry) override {
        HANDLE file = nullptr;
        const NTSTATUS status = OpenRelativeWithStatus(AsHandle(directory), entry.name, DELETE | SYNCHRONIZE,
                                                       FILE_NON_DIRECTORY_FILE | kOpenForWalk, file);
        if (!file) {
            return ProblemOf(ErrorOfStatus(status));
        }
        CloseHandle(file);
        return {};
    }

    RemovalProblem CheckOpenedRemovable(Handle opened) override {
        if (opened == 0) {
            return ProblemOf(lastRemovalError);
        }
        const HANDLE file = ReOpenFile(AsHandle(opened), DELETE, kShareAll, FILE_FLAG_OPEN_REPARSE_POINT);
        if (file == INVALID_HANDLE_VALUE) {
            return ProblemOf(GetLastError());
        }
        CloseHandle(file);
        return {};
    }

    bool MoveChildFile(Handle directory, const TreeEntry& entry, Handle folder, const FileName& newName,
                       const BeforeMove& beforeMove) override {
        lastRemovalError = 0;
        // The listing, moments old, tells the times and attributes: one call
        // less per file than asking the open file.
        if (entry.readOnly) {
            return false;
        }
        HANDLE file = nullptr;
        const NTSTATUS status = OpenRelativeWithStatus(AsHandle(directory), entry.name, DELETE | SYNCHRONIZE,
                                                       FILE_NON_DIRECTORY_FILE | kOpenForWalk, file);
        if (!file) {
            return FailsWith(ErrorOfStatus(status));
        }
        const bool moved =
            beforeMove({entry.created, entry.lastWritten}) && RenameInto(file, AsHandle(folder), newName);
        CloseHandle(file);
        return moved;
    }

    bool MoveOpened(Handle file, Handle folder, const FileName& newName,
                    const BeforeMove& beforeMove) override {
        if (file == 0) {
            return false;
        }
        lastRemovalError = 0;
        return MoveOpenFile(AsHandle(file), AsHandle(folder), newName, beforeMove);
    }

    bool RemoveLink(const FileName& path) override {
        const std::wstring system = SystemPathOf(path);
        const DWORD attributes = GetFileAttributesW(system.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return false;
        }
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RemoveDirectoryW(system.c_str()) != 0
                                                            : DeleteFileW(system.c_str()) != 0;
    }

    void Close(Handle handle) override {
        if (handle != 0) {
            CloseHandle(AsHandle(handle));
        }
    }

    std::optional<FileIdentity> DirectoryIdentity(const FileName& path) override {
        const HANDLE handle = CreateFileW(SystemPathOf(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return std::nullopt;
        }
        BY_HANDLE_FILE_INFORMATION information;
        const bool isDirectory = GetFileInformationByHandle(handle, &information) &&
                                 (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        CloseHandle(handle);
        return isDirectory
                   ? std::optional<FileIdentity>({information.dwVolumeSerialNumber, IndexOf(information)})
                   : std::nullopt;
    }

    FileName FromText(const std::string& text) override {
        const std::wstring wide = ToWide(text);
        return Name(wide.data(), wide.size());
    }

    std::string ToText(const FileName& name) override {
        std::string text(name.size(), '\0');
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] >= 0x80) {
                return ToGbk(reinterpret_cast<const wchar_t*>(name.data()), name.size());
            }
            text[i] = static_cast<char>(name[i]);
        }
        return text;
    }

  private:
    static void AddEntry(const FILE_ID_BOTH_DIR_INFO& found, std::vector<TreeEntry>& entries) {
        const std::size_t length = found.FileNameLength / sizeof(wchar_t);
        const bool isSelfOrParent = (length == 1 && found.FileName[0] == L'.') ||
                                    (length == 2 && found.FileName[0] == L'.' && found.FileName[1] == L'.');
        if (isSelfOrParent) {
            return;
        }
        const DWORD attributes = found.FileAttributes;
        // The listing gives a reparse point's tag where extended attributes would be.
        const DWORD tag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? found.EaSize : 0;
        TreeEntry entry;
        entry.name = Name(found.FileName, length);
        entry.kind = ClassifyEntry(attributes, tag);
        entry.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.file = static_cast<std::uint64_t>(found.FileId.QuadPart);
        entry.size = static_cast<std::uint64_t>(found.EndOfFile.QuadPart);
        entry.lastWritten = static_cast<std::uint64_t>(found.LastWriteTime.QuadPart);
        entry.created = static_cast<std::uint64_t>(found.CreationTime.QuadPart);
        entry.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        entries.push_back(std::move(entry));
    }
};

} // namespace

FileTree& SystemTree() {
    static WindowsTree tree;
    return tree;
}

} // namespace zc
