#include "common/tree_walk.h"

#include <optional>
#include <utility>
#include <vector>

namespace zc {
namespace {

// What a walk below its top directory does with what it finds.
struct WalkRules {
    const FileMask* mask = nullptr; // files to remove; every file when null
    bool recurse = true;
    bool removeFolders = false; // folders, links and the folders left empty go too
    bool dotNamesStay = false;  // entries whose names begin with "." stay (folders are never entered)
};

bool IsDotNamed(const FileName& name) {
    return !name.empty() && name[0] == u'.';
}

template <typename Text>
Text Joined(const Text& directory, const Text& name, typename Text::value_type separator) {
    if (!directory.empty() && directory.back() == separator) {
        return directory + name;
    }
    Text joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined += directory;
    joined += separator;
    joined += name;
    return joined;
}

class Walker {
  public:
    Walker(const Walk& walk, const WalkRules& rules, const FileTree::Opened& top, const std::string& shownTop)
        : walk_(walk), tree_(walk.tree), rules_(rules), volume_(top.identity.volume), shown_(shownTop),
          exact_(top.exactPath) {
        frames_.push_back({top.handle, {}, 0, shown_.size(), exact_.size(), true});
        frames_.back().everythingWent = tree_.List(top.handle, frames_.back().entries);
    }

    // True when everything below the top went (and so the top may go too).
    bool Run() {
        while (!frames_.empty()) {
            if (walk_.disposal.Stopped()) {
                stopped_ = true;
                CloseOpenedFolders();
                return false;
            }
            Frame& frame = frames_.back();
            if (frame.next < frame.entries.size()) {
                Visit(frame.entries[frame.next++]);
            } else if (frames_.size() == 1) {
                return frame.everythingWent;
            } else {
                FinishFolder();
            }
        }
        return false;
    }

    int RemovedFiles() const { return removedFiles_; }
    bool Stopped() const { return stopped_; }
    // Something stayed on purpose: a protected folder or a cloud placeholder.
    bool KeptSomething() const { return keptSomething_; }

  private:
    struct Frame {
        FileTree::Handle handle;
        std::vector<TreeEntry> entries;
        std::size_t next;
        std::size_t shownLength;
        std::size_t exactLength;
        bool everythingWent;
    };

    void Visit(const TreeEntry& entry) {
        Frame& frame = frames_.back();
        if (rules_.dotNamesStay && IsDotNamed(entry.name)) {
            frame.everythingWent = false;
            return;
        }
        switch (entry.kind) {
        case EntryKind::File:
            if (!rules_.mask || rules_.mask->Matches(entry.name)) {
                FoundFile file{frame.handle,
                               &entry,
                               0,
                               {volume_, entry.file},
                               entry.size,
                               ShownPathOf(entry),
                               std::u16string_view(exact_).substr(0, frame.exactLength)};
                if (walk_.disposal.RemoveFile(tree_, std::move(file))) {
                    ++removedFiles_;
                } else {
                    frame.everythingWent = false;
                }
            }
            break;
        case EntryKind::Link:
            if (rules_.removeFolders || (!entry.isDirectory && rules_.mask->Matches(entry.name))) {
                const bool gone = walk_.disposal.RemoveLink(
                    tree_, Joined(ExactDirectory(), entry.name, u'\\'), ShownPathOf(entry));
                frame.everythingWent = frame.everythingWent && gone;
            }
            break;
        case EntryKind::CloudPlaceholder:
            if (entry.isDirectory ? rules_.recurse : (!rules_.mask || rules_.mask->Matches(entry.name))) {
                Report(&WalkObserver::CloudPlaceholderKept, entry);
                frame.everythingWent = false;
            }
            break;
        case EntryKind::Directory:
            if (rules_.recurse && !IsDotNamed(entry.name)) {
                Enter(entry);
            }
            break;
        }
    }

    void Enter(const TreeEntry& entry) {
        if (walk_.protectedFolders && walk_.protectedFolders->Contains({volume_, entry.file})) {
            Report(&WalkObserver::ProtectedFolderKept, entry);
            frames_.back().everythingWent = false;
            return;
        }
        const FileTree::Handle handle = tree_.OpenChildDirectory(frames_.back().handle, entry);
        std::vector<TreeEntry> entries;
        if (handle == 0 || !tree_.List(handle, entries)) {
            if (handle != 0) {
                tree_.Close(handle);
            }
            frames_.back().everythingWent = false;
            return;
        }
        shown_ = Joined(ShownDirectory(), walk_.tree.ToText(entry.name), '\\');
        exact_ = Joined(ExactDirectory(), entry.name, u'\\');
        frames_.push_back({handle, std::move(entries), 0, shown_.size(), exact_.size(), true});
    }

    void FinishFolder() {
        const Frame finished = std::move(frames_.back());
        frames_.pop_back();
        bool gone = false;
        if (rules_.removeFolders && finished.everythingWent) {
            gone = walk_.disposal.RemoveDirectory(tree_, finished.handle,
                                                  shown_.substr(0, finished.shownLength));
        }
        tree_.Close(finished.handle);
        frames_.back().everythingWent = frames_.back().everythingWent && gone;
    }

    void CloseOpenedFolders() {
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            tree_.Close(frames_[i].handle);
        }
        frames_.clear();
    }

    void Report(void (WalkObserver::*kept)(const std::string&), const TreeEntry& entry) {
        keptSomething_ = true;
        if (walk_.observer) {
            (walk_.observer->*kept)(ShownPathOf(entry));
        }
    }

    std::string ShownDirectory() const { return shown_.substr(0, frames_.back().shownLength); }
    FileName ExactDirectory() const { return exact_.substr(0, frames_.back().exactLength); }
    std::string ShownPathOf(const TreeEntry& entry) const {
        return Joined(ShownDirectory(), walk_.tree.ToText(entry.name), '\\');
    }

    const Walk& walk_;
    FileTree& tree_;
    const WalkRules rules_;
    const std::uint64_t volume_;
    // The path of the innermost folder entered, and maybe deeper ones left
    // already: each frame knows how much of it is its own.
    std::string shown_;
    FileName exact_;
    std::vector<Frame> frames_;
    int removedFiles_ = 0;
    bool stopped_ = false;
    bool keptSomething_ = false;
};

// Opens the target, closing it again when the handle goes out of scope.
class OpenedTarget {
  public:
    OpenedTarget(FileTree& tree, const FileName& path, bool followLink)
        : tree_(tree), opened_(tree.Open(path, followLink)) {}
    ~OpenedTarget() {
        if (opened_ && opened_->handle != 0) {
            tree_.Close(opened_->handle);
        }
    }
    OpenedTarget(const OpenedTarget&) = delete;
    OpenedTarget& operator=(const OpenedTarget&) = delete;

    const FileTree::Opened& operator*() const { return *opened_; }
    const FileTree::Opened* operator->() const { return &*opened_; }
    explicit operator bool() const { return opened_.has_value(); }
    // Closes before something else removes the entry by its path.
    void Close() {
        tree_.Close(opened_->handle);
        opened_->handle = 0;
    }

  private:
    FileTree& tree_;
    std::optional<FileTree::Opened> opened_;
};

bool IsShielded(const Walk& walk, const FileTree::Opened& opened) {
    return opened.isVolumeRoot || (walk.protectedFolders && walk.protectedFolders->Contains(opened.identity));
}

void ReportPlaceholder(const Walk& walk, const std::string& shownPath) {
    if (walk.observer) {
        walk.observer->CloudPlaceholderKept(shownPath);
    }
}

} // namespace

WalkResult RemoveMatchingFiles(const Walk& walk, const FileName& directory, const std::string& shownDirectory,
                               const FileMask& mask, bool recurse) {
    const OpenedTarget top(walk.tree, directory, true);
    if (!top || top->kind != EntryKind::Directory) {
        return {WalkOutcome::Missing, 0};
    }
    if (IsShielded(walk, *top) && (recurse || mask.MatchesEveryName())) {
        return {WalkOutcome::Refused, 0};
    }
    Walker walker(walk, {&mask, recurse, false, false}, *top, shownDirectory);
    walker.Run();
    return {WalkOutcome::Done, walker.RemovedFiles()};
}

WalkResult RemoveTree(const Walk& walk, const FileName& path, const std::string& shownPath,
                      bool dotNamesStay) {
    OpenedTarget top(walk.tree, path, false);
    if (!top) {
        return {WalkOutcome::Missing, 0};
    }
    switch (top->kind) {
    case EntryKind::File:
        return {WalkOutcome::Failed, 0};
    case EntryKind::CloudPlaceholder:
        ReportPlaceholder(walk, shownPath);
        return {WalkOutcome::Done, 0};
    case EntryKind::Link:
        // A link to a file is a file to this removal: it stays.
        if (!top->isDirectory) {
            return {WalkOutcome::Failed, 0};
        }
        top.Close();
        return {walk.disposal.RemoveLink(walk.tree, path, shownPath) ? WalkOutcome::Done
                                                                     : WalkOutcome::Failed,
                0};
    case EntryKind::Directory:
        break;
    }
    if (IsShielded(walk, *top)) {
        return {WalkOutcome::Refused, 0};
    }
    Walker walker(walk, {nullptr, true, true, dotNamesStay}, *top, shownPath);
    const bool everythingWent = walker.Run();
    if (walker.Stopped() || walker.KeptSomething()) {
        return {WalkOutcome::Done, walker.RemovedFiles()};
    }
    const bool gone = everythingWent && walk.disposal.RemoveDirectory(walk.tree, top->handle, shownPath);
    return {gone ? WalkOutcome::Done : WalkOutcome::Failed, walker.RemovedFiles()};
}

WalkResult RemoveOneFile(const Walk& walk, const FileName& path, const std::string& shownPath) {
    OpenedTarget target(walk.tree, path, false);
    // A file is never found through a path that ends in a separator.
    const bool namesDirectory = !path.empty() && path.back() == u'\\';
    if (!target || (namesDirectory && !target->isDirectory)) {
        return {WalkOutcome::Missing, 0};
    }
    bool gone = false;
    switch (target->kind) {
    case EntryKind::Directory:
        return {WalkOutcome::Failed, 0};
    case EntryKind::CloudPlaceholder:
        ReportPlaceholder(walk, shownPath);
        return {WalkOutcome::Done, 0};
    case EntryKind::Link:
        if (target->isDirectory) {
            return {WalkOutcome::Failed, 0};
        }
        target.Close();
        gone = walk.disposal.RemoveLink(walk.tree, path, shownPath);
        break;
    case EntryKind::File:
        gone = walk.disposal.RemoveFile(
            walk.tree, {0, nullptr, target->handle, target->identity, target->size, shownPath, path});
        break;
    }
    return {gone ? WalkOutcome::Done : WalkOutcome::Failed, gone ? 1 : 0};
}

} // namespace zc
