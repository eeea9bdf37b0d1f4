/*
 * Answers the walk's keep questions from the keep list and then the age limit, recording each
 * distinct path the list keeps until TakeKeptByList reports and resets that count.
 */
#include "common/user_keep.h"

namespace zc {

bool UserKeep::CountKept(const FileName& path) {
    // Always true, so it can end a keep test; paths that give the same ComparablePath count once.
    keptByList_.insert(ComparablePath(path));
    return true;
}

bool UserKeep::KeepsFile(const FileName& path, const TreeEntry& entry) {
    if (list_ && list_->KeepsFile(path, entry.name)) {
        return CountKept(path);
    }
    return age_ && age_->Keeps(entry.lastWritten);
}

bool UserKeep::KeepsFolder(const FileName& path, const TreeEntry&) {
    return list_ && list_->KeepsFolder(path) && CountKept(path);
}

std::uint64_t UserKeep::TakeKeptByList() {
    const std::uint64_t kept = keptByList_.size();
    keptByList_.clear();
    return kept;
}

} // namespace zc
