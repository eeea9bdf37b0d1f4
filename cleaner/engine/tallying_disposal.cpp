/*
 * Adds each file a walk hands over to the report under the last rule begun. A run deletes or
 * quarantines the file, while an analysis only checks it. BeginRule must come first, since every
 * tally goes to report_.rules.back(). Duplicates are caught by file identity, or by case-folded
 * path when the file number is zero: across the whole analysis for counted files, and within one
 * rule for kept personal files.
 */
#include "cleaner/engine/tallying_disposal.h"

#include "cleaner/engine/unremoved_lines.h"
#include "common/folded_names.h"

#include <numeric>
#include <utility>

namespace zc {

std::uint64_t CleanupReport::TotalBytes() const {
    return std::accumulate(rules.begin(), rules.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const RuleTally& rule) { return sum + rule.bytes; });
}

void TallyingDisposal::BeginRule(const std::string& name) {
    // Opens the rule's tally at zero and forgets which personal files the previous rule kept, so
    // each rule counts its own.
    report_.rules.push_back({name, 0, 0});
    keptByRule_.clear();
    keptPathsByRule_.clear();
}

namespace {

// False when the file was in the sets already.
bool Insert(const FoundFile& file, std::unordered_set<FileIdentity, FileIdentityHash>& identities,
            std::unordered_set<std::string>& paths) {
    // A zero file number means the volume gave none, so the file is keyed by its case-folded path
    // instead.
    return file.identity.file != 0 ? identities.insert(file.identity).second
                                   : paths.insert(FoldCase(file.path)).second;
}

} // namespace

bool TallyingDisposal::CountedBefore(const FoundFile& file) {
    // counted_ is never cleared, so a file that a later rule also names is counted only under the
    // first.
    return !Insert(file, counted_, countedPaths_);
}

void TallyingDisposal::KeepPersonalFile(const FoundFile& file) {
    if (Insert(file, keptByRule_, keptPathsByRule_)) {
        ++report_.rules.back().keptPersonal;
        report_.keptPersonal.push_back({report_.rules.size() - 1, file.path, file.size});
    }
}

bool TallyingDisposal::Dispose(FileTree& tree, const FoundFile& file, RemovalProblem& problem) {
    if (quarantine_ == nullptr) {
        if (DeleteFoundFile(tree, file, false)) {
            return true;
        }
        problem = tree.LastProblem();
        return false;
    }
    const QuarantineOutcome outcome = quarantine_->Take(tree, file);
    if (outcome == QuarantineOutcome::NoQuarantine) {
        // Files left for want of a quarantine, or refused by one, are counted on the rule but get
        // no problem, so RemoveFile returns false without reporting them.
        ++report_.rules.back().keptWithoutQuarantine;
    } else if (outcome == QuarantineOutcome::Refused) {
        ++report_.rules.back().keptForForeignQuarantine;
    } else if (outcome == QuarantineOutcome::Stayed) {
        problem = tree.LastProblem();
    }
    return outcome == QuarantineOutcome::Moved;
}

void TallyingDisposal::AddUnremoved(FoundFile& file, RemovalProblem problem) {
    if (record_ != nullptr) {
        record_->AddUnremovedFile(file.path, file.size, RemovalReasonText(problem));
    }
    report_.unremoved.push_back(
        {report_.rules.size() - 1, std::move(file.path), file.size, std::move(problem)});
}

void TallyingDisposal::KeepUnreadableFolder(const std::string& path, const RemovalProblem& problem) {
    const std::size_t rule = report_.rules.size() - 1;
    // Entries are appended rule by rule, so the backward scan stops at the first entry of an
    // earlier rule and compares only this rule's folders.
    for (auto folder = report_.unreadFolders.rbegin();
         folder != report_.unreadFolders.rend() && folder->rule == rule; ++folder) {
        if (folder->path == path) {
            return; // another line of the rule met it already
        }
    }
    if (record_ != nullptr) {
        record_->AddUnreadFolder(path, RemovalReasonText(problem));
    }
    report_.unreadFolders.push_back({rule, path, 0, problem});
}

bool TallyingDisposal::RemoveFile(FileTree& tree, FoundFile file) {
    RemovalProblem problem;
    if (mode_ == CleanupMode::Analyse) {
        // A run leaves a read-only file as it is.
        if (file.entry != nullptr && file.entry->readOnly) {
            return false;
        }
        if (CountedBefore(file)) {
            // Already counted: true lets the walk go on as if the file went, without adding it
            // twice.
            return true;
        }
        problem = CheckFoundFileRemovable(tree, file);
    } else if (!Dispose(tree, file, problem) && !problem) {
        return false;
    }
    if (problem) {
        AddUnremoved(file, std::move(problem));
        return false;
    }
    if (record_ != nullptr) {
        record_->AddFile(file.path, file.size);
    }
    RuleTally& rule = report_.rules.back();
    ++rule.files;
    rule.bytes += file.size;
    report_.files.push_back({report_.rules.size() - 1, std::move(file.path), file.size});
    return true;
}

bool TallyingDisposal::RemoveDirectory(FileTree& tree, FileTree::Handle directory, const std::string&) {
    // An analysis answers true so that the walk goes on as a run would.
    return mode_ == CleanupMode::Analyse || tree.RemoveOpened(directory);
}

bool TallyingDisposal::RemoveLink(FileTree& tree, const FileName& exactPath, const std::string&) {
    return mode_ == CleanupMode::Analyse || tree.RemoveLink(exactPath);
}

bool TallyingDisposal::Stopped() const {
    return stop_ != nullptr && stop_->load(std::memory_order_relaxed);
}

} // namespace zc
