/*
 * Deletes files or only counts them, tallying files and bytes per rule. BeginRule opens the tally
 * that each following RemoveFile adds to, so it must come before the first file. In Clean mode the
 * calls change the disk. In Analyse mode nothing changes, and a path already counted, compared
 * without regard to ASCII case, is counted once.
 */
#include "cleaner/script/tallying_disposal.h"

#include "common/folded_names.h"
#include "common/gbk_text.h"

#include <numeric>
#include <utility>

namespace zc {

std::uint64_t CleanupReport::TotalBytes() const {
    return std::accumulate(rules.begin(), rules.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const RuleTally& rule) { return sum + rule.bytes; });
}

void TallyingDisposal::BeginRule(const std::string& name) {
    report_.rules.push_back({name, 0, 0});
}

bool TallyingDisposal::RemoveFile(std::string path, std::uint64_t size) {
    // A file that could not be deleted is neither recorded nor tallied.
    if (mode_ == CleanupMode::Clean && !files_.DeleteOneFile(path)) {
        return false;
    }
    if (record_ != nullptr) {
        record_->AddFile(path, size);
    }
    // Pushed before the duplicate check because counted_ holds indices into report_.files and
    // hashes the path stored there; a duplicate is popped again at once.
    report_.files.push_back({report_.rules.size() - 1, std::move(path), size});
    if (mode_ == CleanupMode::Analyse && !counted_.insert(report_.files.size() - 1).second) {
        report_.files.pop_back();
        return true;
    }
    RuleTally& rule = report_.rules.back();
    ++rule.files;
    rule.bytes += size;
    return true;
}

namespace {

// ASCII letters in upper case; the second byte of a double-byte character as it is.
template <typename Visit> void ForEachFoldedByte(const std::string& text, Visit visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The byte after a lead byte passes unchanged, so a trail byte in the a-z range is not
        // folded; a lead byte at the very end is taken as a single byte.
        if (IsGbkLeadByte(c) && i + 1 < text.size()) {
            visit(c);
            visit(static_cast<unsigned char>(text[++i]));
        } else {
            visit(c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c);
        }
    }
}

} // namespace

std::size_t TallyingDisposal::FoldedPathHash::operator()(std::size_t file) const {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    ForEachFoldedByte(report->files[file].path, [&](unsigned char c) { hash = (hash ^ c) * 1099511628211ull; });
    return static_cast<std::size_t>(hash);
}

bool TallyingDisposal::FoldedPathEqual::operator()(std::size_t one, std::size_t other) const {
    const std::string& a = report->files[one].path;
    const std::string& b = report->files[other].path;
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

bool TallyingDisposal::RemoveEmptyDirectory(const std::string& path) {
    if (mode_ == CleanupMode::Clean) {
        return files_.RemoveEmptyDirectory(path);
    }
    const std::vector<DirectoryEntry> entries = files_.ListMatches(path);
    // Without changing anything, reports the directory as removable when listing the path yields
    // exactly one entry and that entry is a directory.
    return entries.size() == 1 && entries.front().isDirectory;
}

bool TallyingDisposal::RemoveLink(const std::string& path) {
    return mode_ == CleanupMode::Clean ? files_.RemoveLink(path) : files_.IsLink(path);
}

bool TallyingDisposal::Stopped() const {
    // Without a stop flag the run is never stopped.
    return stop_ != nullptr && stop_->load(std::memory_order_relaxed);
}

} // namespace zc
