#pragma once
// The record of each cleanup run: Bin\Log\<yyyyMMdd-HHmmss>.log, GBK text
// written as the run goes, so that a run cut off (killed, or the session
// ending) still leaves what it deleted until then. It holds the pane text of
// the run with, among its lines, the path and size of each deleted file at the
// moment it went, and ends with the count of deleted files. The newest
// records are kept, the older ones deleted with their registry backups.
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/store/cleaner_core.h"

#include <cstdint>
#include <string>

namespace zc {

inline constexpr int kRunRecordsKept = 30;
// The end of the name of a run's registry backup of the hives other than HKCU.
inline constexpr const char* kMachineBackupEnding = "-machine.reg";

class RunRecord : public RemovalRecord {
  public:
    // Opens a new record, named after the time ("-2", "-3", ... for a second
    // run within the same second), and deletes the oldest records beyond the
    // kept number by their last-write time; the new one is always kept.
    explicit RunRecord(const CleanerCore& core);
    ~RunRecord() override;
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // Each text is in the file when the call returns.
    void AddPaneText(const std::string& text);
    void AddFile(const std::string& path, std::uint64_t size) override;
    void AddUnremovedFile(const std::string& path, std::uint64_t size, const std::string& reason) override;
    void AddUnreadFolder(const std::string& path, const std::string& reason) override;
    // A registry key or value the run deleted.
    void AddRegistryItem(const std::string& text);
    // The .reg file beside the record that holds what the run deletes from
    // the registry, before it goes; "" when the record could not be made.
    std::string BackupPath() const;
    // Beside it, the one for the other hives, whose import needs administrator rights.
    std::string MachineBackupPath() const;
    // Writes the count line and closes the file; what is added later is dropped.
    void Close(std::uint64_t files);

    // The record's file name without ".log" ("20261213-021500"); "run" when
    // the record could not be made.
    std::string Name() const;

    // The record could not be made, or a write failed: it is missing or
    // incomplete.
    bool Failed() const { return failed_; }
    // The pane line that says so; "" while nothing failed.
    std::string ErrorLine() const;

  private:
    void Write(const std::string& text);

    std::string folder_;
    std::string path_;     // "" when the record could not be made
    void* file_ = nullptr; // the open record: none when it could not be made, or once closed
    bool failed_ = false;
};

} // namespace zc
