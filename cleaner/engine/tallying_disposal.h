#pragma once
// The disposal of a cleanup run or an analysis: each file it removes (or in
// an analysis, would remove) is added to the report under the current rule.
#include "cleaner/engine/cleanup_report.h"
#include "common/file_disposal.h"
#include "common/quarantine.h"

#include <atomic>
#include <functional>
#include <string>
#include <unordered_set>

namespace zc {

// Where a run writes each file it removes, the moment it has gone.
class RemovalRecord {
  public:
    virtual ~RemovalRecord() = default;
    virtual void AddFile(const std::string& path, std::uint64_t size) = 0;
    // A file the run could not remove, and the reason's words.
    virtual void AddUnremovedFile(const std::string& path, std::uint64_t size, const std::string& reason) = 0;
    // A folder it could not read, and the reason's words.
    virtual void AddUnreadFolder(const std::string& path, const std::string& reason) = 0;
};

class TallyingDisposal : public FileDisposal {
  public:
    // stop: set from another thread to end the walk before its next entry.
    TallyingDisposal(CleanupMode mode, CleanupReport& report, const std::atomic<bool>* stop)
        : mode_(mode), report_(report), stop_(stop) {}

    // Files removed from now on count for this rule; called before the first.
    void BeginRule(const std::string& name);
    // Each file a run removes from now on is also written to the record.
    void RecordTo(RemovalRecord& record) { record_ = &record; }
    // A run moves files into the quarantine from now on instead of deleting
    // them; a file whose volume has no quarantine stays.
    void MoveTo(Quarantine& quarantine) { quarantine_ = &quarantine; }
    // Asked of every file before it goes: true when it stays because what is
    // in it is cleaned instead.
    void CleanInsideWith(std::function<bool(const FoundFile&)> claim) { cleansInside_ = std::move(claim); }

    // An analysis counts a file once, however many lines name it: the run
    // would find it gone at the second. A file that could not go (in an
    // analysis: that this account could not remove now) is reported with
    // its reason instead; one that stays on purpose (read-only) is not.
    bool RemoveFile(FileTree& tree, FoundFile file) override;
    // An analysis removes nothing and answers that the run could.
    bool RemoveDirectory(FileTree& tree, FileTree::Handle directory, const std::string& path) override;
    bool RemoveLink(FileTree& tree, const FileName& exactPath, const std::string& path) override;
    void KeepUnreadableFolder(const std::string& path, const RemovalProblem& problem) override;
    // Counted once for the rule, however many of its lines reach it.
    void KeepPersonalFile(const FoundFile& file) override;
    bool CleansInside(const FoundFile& file) override { return cleansInside_ && cleansInside_(file); }
    bool Stopped() const override;

  private:
    bool CountedBefore(const FoundFile& file);
    // True when the file went; else problem says why, none when it stayed on purpose.
    bool Dispose(FileTree& tree, const FoundFile& file, RemovalProblem& problem);
    void AddUnremoved(FoundFile& file, RemovalProblem problem);

    const CleanupMode mode_;
    CleanupReport& report_;
    const std::atomic<bool>* stop_;
    RemovalRecord* record_ = nullptr;
    Quarantine* quarantine_ = nullptr;
    std::function<bool(const FoundFile&)> cleansInside_;
    // In an analysis, the files counted so far: by identity, or by path
    // without regard to ASCII case where the volume gives files no numbers.
    std::unordered_set<FileIdentity, FileIdentityHash> counted_;
    std::unordered_set<std::string> countedPaths_;
    // The personal files the current rule kept: by identity or path, as above.
    std::unordered_set<FileIdentity, FileIdentityHash> keptByRule_;
    std::unordered_set<std::string> keptPathsByRule_;
};

} // namespace zc
