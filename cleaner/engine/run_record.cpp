/*
 * Keeps a run's record as a log file in the log folder, named after the local time. The
 * constructor creates the folder and the file, then prunes older records together with their
 * registry backups. Every Add call goes through Write, which marks the record failed and writes
 * nothing more after the first failed or empty write. Close appends the count line and releases
 * the handle. Name and both backup paths are derived from the one path by replacing its ".log"
 * ending.
 */
#include "cleaner/engine/run_record.h"

#include "cleaner/store/store_paths.h"
#include "platform/file_system.h"
#include "platform/file_transfer.h"
#include "platform/gbk.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zc {
namespace {

std::string TimeStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    // yyyyMMdd-HHmmss from the local clock, so two runs in one second share it and the caller must
    // number them.
    std::snprintf(text, sizeof(text), "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}

// A new file named after the time; path receives its path.
HANDLE CreateRecordFile(const std::string& folder, std::string& path) {
    const std::string stamp = folder + "\\" + TimeStamp();
    // CREATE_NEW fails on a name already taken, so the loop tries stamp.log, then stamp-2.log, up
    // to stamp-1000.log. Any other error ends the loop at once and returns the invalid handle.
    for (int copy = 1; copy <= 1000; ++copy) {
        path = copy == 1 ? stamp + ".log" : stamp + "-" + std::to_string(copy) + ".log";
        HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

struct OldRecord {
    std::wstring name;
    ULARGE_INTEGER written;
};

// Ordered by the time of their last write, not by their names, so that a
// clock set back does not make the newest look old; equal times by name.
void DeleteOldRecords(const std::string& folder, const std::string& newRecord) {
    const std::wstring wideFolder = ToWide(folder) + L"\\";
    // The new record's bare name is left out of the list, so it can never be pruned.
    const std::wstring keep = ToWide(newRecord.substr(folder.size() + 1));
    std::vector<OldRecord> records;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileExW((wideFolder + L"*.log").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && data.cFileName != keep) {
            ULARGE_INTEGER written;
            written.LowPart = data.ftLastWriteTime.dwLowDateTime;
            written.HighPart = data.ftLastWriteTime.dwHighDateTime;
            records.push_back({data.cFileName, written});
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);

    // With 30 kept, the 29 newest others stay beside the new record; at 29 or fewer others nothing
    // is deleted.
    const std::size_t othersKept = kRunRecordsKept - 1;
    if (records.size() <= othersKept) {
        return;
    }
    std::sort(records.begin(), records.end(), [](const OldRecord& a, const OldRecord& b) {
        // Sorted newest first by last-write time, so from index othersKept on are the oldest;
        // equal times fall back to descending name for a fixed order.
        return a.written.QuadPart != b.written.QuadPart ? a.written.QuadPart > b.written.QuadPart
                                                        : a.name > b.name;
    });
    for (std::size_t i = othersKept; i < records.size(); ++i) {
        const std::wstring record = wideFolder + records[i].name;
        DeleteFileW(record.c_str());
        // Each name loses its four-character ".log" ending to find the backups that share its
        // stem.
        DeleteFileW((record.substr(0, record.size() - 4) + L".reg").c_str());
        DeleteFileW((record.substr(0, record.size() - 4) + ToWide(kMachineBackupEnding)).c_str());
    }
}

} // namespace

RunRecord::RunRecord(const CleanerCore& core) : folder_(core.PathOf(paths::kLogDir)) {
    CreateOneDirectory(folder_);
    HANDLE file = CreateRecordFile(folder_, path_);
    if (file == INVALID_HANDLE_VALUE) {
        // An empty path is what Name, BackupPath, MachineBackupPath and ErrorLine test to tell a
        // record that was never made.
        path_.clear();
        failed_ = true;
        return;
    }
    file_ = file;
    // Pruning runs only after the new file exists, so its name is known and kept.
    DeleteOldRecords(folder_, path_);
}

RunRecord::~RunRecord() {
    if (file_ != nullptr) {
        CloseHandle(file_);
    }
}

void RunRecord::Write(const std::string& text) {
    if (file_ == nullptr || failed_) {
        return;
    }
    std::size_t offset = 0;
    // A write may take only part of the text, so the loop resumes at the offset until all of it is
    // written. Zero bytes done counts as a failure, so the loop cannot spin forever.
    while (offset < text.size()) {
        unsigned long done = 0;
        if (!CurrentFileTransfer().Write(path_, file_, text.data() + offset,
                                         static_cast<unsigned long>(text.size() - offset), done) ||
            done == 0) {
            failed_ = true;
            return;
        }
        offset += done;
    }
}

void RunRecord::AddPaneText(const std::string& text) {
    Write(text);
}

void RunRecord::AddFile(const std::string& path, std::uint64_t size) {
    Write(path + "\t" + std::to_string(size) + "\r\n");
}

void RunRecord::AddUnremovedFile(const std::string& path, std::uint64_t size, const std::string& reason) {
    Write("[未能删除]" + path + "\t" + std::to_string(size) + "\t" + reason + "\r\n");
}

void RunRecord::AddUnreadFolder(const std::string& path, const std::string& reason) {
    Write("[无法读取]" + path + "\t" + reason + "\r\n");
}

void RunRecord::AddRegistryItem(const std::string& text) {
    Write("[注册表]" + text + "\r\n");
}

std::string RunRecord::BackupPath() const {
    return path_.empty() ? "" : path_.substr(0, path_.size() - 4) + ".reg";
}

std::string RunRecord::MachineBackupPath() const {
    return path_.empty() ? "" : path_.substr(0, path_.size() - 4) + kMachineBackupEnding;
}

void RunRecord::Close(std::uint64_t files) {
    Write("[INFO]已删除的文件：" + std::to_string(files) + " 个（路径\t字节）\r\n");
    if (file_ != nullptr) {
        CloseHandle(file_);
        file_ = nullptr;
    }
}

std::string RunRecord::Name() const {
    if (path_.empty()) {
        return "run";
    }
    const std::string name = path_.substr(folder_.size() + 1);
    return name.substr(0, name.size() - 4);
}

std::string RunRecord::ErrorLine() const {
    if (!failed_) {
        return "";
    }
    if (path_.empty()) {
        return "[ERROR]无法创建本次清理的记录，删除的文件不会被记录：" + folder_ + "\r\n";
    }
    return "[ERROR]本次清理的记录写入失败，记录不完整：" + path_ + "\r\n";
}

} // namespace zc
