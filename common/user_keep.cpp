#include "common/user_keep.h"

namespace zc {

bool UserKeep::KeepsFile(const FileName& path, const TreeEntry& entry) {
    if (list_ && list_->KeepsFile(path, entry.name)) {
        ++keptByList_;
        return true;
    }
    return age_ && age_->Keeps(entry.lastWritten);
}

bool UserKeep::KeepsFolder(const FileName& path, const TreeEntry&) {
    if (list_ && list_->KeepsFolder(path)) {
        ++keptByList_;
        return true;
    }
    return false;
}

std::uint64_t UserKeep::TakeKeptByList() {
    const std::uint64_t kept = keptByList_;
    keptByList_ = 0;
    return kept;
}

} // namespace zc
