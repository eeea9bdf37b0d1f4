/*
 * Writes one record per cleanup run into the log folder and prunes the old ones. WriteRunRecord
 * makes the folder and picks a name from the local time that no file holds yet. It writes the pane
 * text, then one path-and-size line per deleted file. Only after a successful write does it delete
 * all but the newest kRunRecordsKept records, so the new record counts among those kept.
 */
#include "cleaner/script/run_record.h"

#include "cleaner/store/store_paths.h"
#include "platform/directory_search.h"
#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zc {
namespace {

std::string TimeStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    // Fifteen bytes: eight date digits, a dash at index 8 and six time digits; the sort in
    // DeleteOldRecords relies on this layout.
    std::snprintf(text, sizeof(text), "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return text;
}

// A second run within the same second gets "-2", "-3", ... after the stamp.
std::string FreeRecordPath(const std::string& folder) {
    const std::string stamp = folder + "\\" + TimeStamp();
    std::string path = stamp + ".log";
    for (int copy = 2; FileExists(path); ++copy) {
        path = stamp + "-" + std::to_string(copy) + ".log";
    }
    return path;
}

std::string RecordText(const std::string& paneText, const CleanupReport& report) {
    std::string text = paneText;
    text += "[INFO]已删除的文件：" + std::to_string(report.TotalFiles()) + " 个（路径\t字节）\r\n";
    for (const RemovedFile& file : report.files) {
        text += file.path + "\t" + std::to_string(file.size) + "\r\n";
    }
    return text;
}

void DeleteOldRecords(const std::string& folder) {
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : ListMatches(folder + "\\*.log")) {
        if (!entry.isDirectory) {
            names.push_back(entry.name);
        }
    }
    if (names.size() <= static_cast<std::size_t>(kRunRecordsKept)) {
        return;
    }
    // By stamp, then by the copy number of runs within the same second: the oldest first.
    const auto order = [](const std::string& name) {
        // Searching from index 9 skips the stamp's own dash, so only a copy suffix is found: a
        // name ending "-12.log" after the stamp gives 12, and the pair orders 12 after 2, where
        // plain text order would not.
        const std::size_t copy = name.find('-', 9);
        return std::make_pair(name.substr(0, 15), copy == std::string::npos ? 1 : std::atoi(name.c_str() + copy + 1));
    };
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
    // With 32 records and 30 kept, i runs over 0 and 1, deleting the two oldest.
    for (std::size_t i = 0; i + kRunRecordsKept < names.size(); ++i) {
        DeleteOneFile(folder + "\\" + names[i]);
    }
}

} // namespace

std::string WriteRunRecord(const CleanerCore& core, const std::string& paneText, const CleanupReport& report) {
    const std::string folder = core.PathOf(paths::kLogDir);
    CreateOneDirectory(folder);
    const std::string path = FreeRecordPath(folder);
    if (!WriteFileBytes(path, RecordText(paneText, report))) {
        return "";
    }
    DeleteOldRecords(folder);
    return path;
}

} // namespace zc
