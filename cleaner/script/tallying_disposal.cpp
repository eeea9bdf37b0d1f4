#include "cleaner/script/tallying_disposal.h"

#include "common/folded_names.h"

#include <numeric>

namespace zc {

std::uint64_t CleanupReport::TotalBytes() const {
    return std::accumulate(rules.begin(), rules.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const RuleTally& rule) { return sum + rule.bytes; });
}

void TallyingDisposal::BeginRule(const std::string& name) {
    report_.rules.push_back({name, 0, 0});
}

bool TallyingDisposal::RemoveFile(const std::string& path, std::uint64_t size) {
    if (mode_ == CleanupMode::Analyse && !counted_.insert(FoldCase(path)).second) {
        return true;
    }
    if (mode_ == CleanupMode::Clean && !files_.DeleteOneFile(path)) {
        return false;
    }
    RuleTally& rule = report_.rules.back();
    ++rule.files;
    rule.bytes += size;
    report_.files.push_back({report_.rules.size() - 1, path, size});
    return true;
}

bool TallyingDisposal::RemoveEmptyDirectory(const std::string& path) {
    if (mode_ == CleanupMode::Clean) {
        return files_.RemoveEmptyDirectory(path);
    }
    const std::vector<DirectoryEntry> entries = files_.ListMatches(path);
    return entries.size() == 1 && entries.front().isDirectory;
}

bool TallyingDisposal::RemoveLink(const std::string& path) {
    return mode_ == CleanupMode::Clean ? files_.RemoveLink(path) : files_.IsLink(path);
}

bool TallyingDisposal::Stopped() const {
    return stop_ != nullptr && stop_->load(std::memory_order_relaxed);
}

} // namespace zc
