#pragma once
// What the user keeps from every rule, as the walk's keep hook: the keep
// list and an age limit. A folder the list keeps is neither entered nor
// removed; a file stays when the list keeps it or it is newer than the age
// limit. Folders holding what stays stay too (the walk sees to that), so a
// folder goes only when nothing newer is left in it.
#include "common/keep_list.h"
#include "common/tree_walk.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace zc {

// 100-nanosecond steps in a day, the unit of file times.
inline constexpr std::uint64_t kFileTimeDay = 864'000'000'000ULL;

// A file is old enough when its last write lies the given number of days
// (or more) before now; one whose listing gives no time is not.
class AgeLimit {
  public:
    AgeLimit(std::uint64_t now, int days)
        : newestRemoved_(now -
                         std::min<std::uint64_t>(now, static_cast<std::uint64_t>(days) * kFileTimeDay)) {}
    bool Keeps(std::uint64_t lastWritten) const { return lastWritten == 0 || lastWritten > newestRemoved_; }

  private:
    std::uint64_t newestRemoved_;
};

class UserKeep : public WalkKeep {
  public:
    // Either may be null: nothing kept for it.
    UserKeep(const KeepList* list, const AgeLimit* age) : list_(list), age_(age) {}

    bool KeepsFile(const FileName& path, const TreeEntry& entry) override;
    bool KeepsFolder(const FileName& path, const TreeEntry& entry) override;
    // Files and folders the list kept since the last call, each once however
    // often it was asked about (a folder kept whole counts once).
    std::uint64_t TakeKeptByList();

  private:
    bool CountKept(const FileName& path);

    const KeepList* list_;
    const AgeLimit* age_;
    std::unordered_set<std::u16string> keptByList_; // comparable paths
};

// Keeps what either keeps; the first is asked first.
class EitherKeep : public WalkKeep {
  public:
    // Either may be null.
    EitherKeep(WalkKeep* first, WalkKeep* second) : first_(first), second_(second) {}

    // Neither is there: a walk is better off without a keep hook, which costs it a path per file.
    bool KeepsNothing() const { return !first_ && !second_; }

    bool KeepsFile(const FileName& path, const TreeEntry& entry) override {
        return (first_ && first_->KeepsFile(path, entry)) || (second_ && second_->KeepsFile(path, entry));
    }
    bool KeepsFolder(const FileName& path, const TreeEntry& entry) override {
        return (first_ && first_->KeepsFolder(path, entry)) || (second_ && second_->KeepsFolder(path, entry));
    }

  private:
    WalkKeep* first_;
    WalkKeep* second_;
};

} // namespace zc
