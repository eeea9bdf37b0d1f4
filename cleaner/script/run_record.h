#pragma once
// The record of each cleanup run: Bin\Log\<yyyyMMdd-HHmmss>.log, GBK text
// holding the pane text of the run and the path and size of every deleted
// file. The newest records are kept, the older ones deleted.
#include "cleaner/script/cleanup_report.h"
#include "cleaner/store/cleaner_core.h"

#include <string>

namespace zc {

inline constexpr int kRunRecordsKept = 30;

// The record's path, or "" when it could not be written.
std::string WriteRunRecord(const CleanerCore& core, const std::string& paneText, const CleanupReport& report);

} // namespace zc
