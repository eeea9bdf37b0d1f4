/*
 * Removes files and folders beneath a target by walking the tree with an explicit stack of open
 * folder handles rather than recursion. Each public entry point opens or receives the target and
 * checks it for refusal, for an unknown final path and against the keep hook. It then hands a
 * Walker a set of WalkRules. The Walker takes entries one by one from its innermost frame and
 * removes, keeps or enters each. When a frame runs out, the folder goes if everything in it went,
 * and that result is folded into the parent's flag. Two path buffers, shown and exact, are shared
 * by all frames, and each frame records how much of them is its own.
 */
#include "common/tree_walk.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace zc {
namespace {

// What a walk below its top directory does with what it finds.
struct WalkRules {
    const std::vector<FileMask>* masks = nullptr; // files to remove, when any matches; every file when null
    // When false no folder is entered, and a folder that is a cloud placeholder is not reported
    // either.
    bool recurse = true;
    bool removeLinks = false;          // links to folders go too
    bool removeEmptiedFolders = false; // the folders left empty go
    bool dotNamesStay = false;         // entries whose names begin with "." stay
    bool enterDotNamedFolders = false; // folders whose names begin with "." are entered
};

// An empty name is never dot-named.
bool IsDotNamed(const FileName& name) {
    return !name.empty() && name[0] == u'.';
}

// The separator is added only when the directory does not already end in one, so a root "C:\"
// joined with "a" gives "C:\a" rather than "C:\\a"; an empty directory gives "\a".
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

// A depth-first walk whose frame 0 is the top folder; that frame's handle belongs to the caller,
// so the Walker never closes or removes it, and Run returns once frame 0 is exhausted instead of
// finishing it.
class Walker {
  public:
    Walker(const Walk& walk, const WalkRules& rules, const FileTree::Opened& top, const std::string& shownTop)
        : walk_(walk), tree_(walk.tree), rules_(rules), volume_(top.identity.volume), shown_(shownTop),
          exact_(top.exactPath) {
        // The top's personal level comes from its path; deeper frames combine it with each
        // folder's own level in Enter.
        const PersonalLevel personal =
            walk.personalPlaces ? walk.personalPlaces->LevelAt(top.exactPath) : PersonalLevel::None;
        // Fields in Frame order: handle, an empty listing, next entry 0, the lengths of the two
        // path buffers, everythingWent starting true, and the personal level.
        frames_.push_back({top.handle, {}, 0, shown_.size(), exact_.size(), true, personal});
        // A top folder that could not be opened says why through the tree's last problem.
        const bool listed = top.handle != 0 && tree_.List(top.handle, frames_.back().entries);
        // An unlisted top keeps an empty listing with its flag cleared, so Run returns false at
        // once without removing anything.
        if (!listed) {
            frames_.back().everythingWent = false;
            ReportUnreadable(shown_);
        }
    }

    // True when everything below the top went (and so the top may go too).
    bool Run() {
        // The stop request is checked before every entry and every folder finish, so a stop leaves
        // at most the current step done.
        while (!frames_.empty()) {
            if (walk_.disposal.Stopped()) {
                stopped_ = true;
                // Closes only the entered folders; the top's handle is still the caller's to
                // close.
                CloseOpenedFolders();
                return false;
            }
            Frame& frame = frames_.back();
            if (frame.next < frame.entries.size()) {
                // next is advanced before the visit, so when an entered folder's frame is later
                // finished and this frame resumes, that folder is not visited again.
                Visit(frame.entries[frame.next++]);
            } else if (frames_.size() == 1) {
                // The top frame is never finished here: whether the top itself goes is left to the
                // caller.
                return frame.everythingWent;
            } else {
                FinishFolder();
            }
        }
        return false;
    }

    int RemovedFiles() const { return removedFiles_; }
    bool Stopped() const { return stopped_; }
    // Something stayed on purpose: a protected folder, a cloud placeholder or what the keep hook kept.
    bool KeptSomething() const { return keptSomething_; }

  private:
    // One open folder on the stack; its listing is walked by index, and its entries stay alive
    // until the frame is popped, which FoundFile's entry pointer relies on.
    struct Frame {
        FileTree::Handle handle;
        std::vector<TreeEntry> entries;
        std::size_t next;
        std::size_t shownLength;
        std::size_t exactLength;
        bool everythingWent;
        PersonalLevel personal;
    };

    void Visit(const TreeEntry& entry) {
        // Entering a folder adds a frame: the folder's own is found by its place.
        const std::size_t holder = frames_.size() - 1;
        // An entered folder counts as gone for now; FinishFolder later folds its real result into
        // this same holder's flag.
        const bool goes = VisitGoes(entry);
        // Whatever stays keeps the folder that holds it.
        frames_[holder].everythingWent = goes && frames_[holder].everythingWent;
    }

    // True when the entry is gone, or entered to be finished later.
    bool VisitGoes(const TreeEntry& entry) {
        // Checked before the kind, so a dot-named file, link or folder all stay, and so does the
        // folder holding them.
        if (rules_.dotNamesStay && IsDotNamed(entry.name)) {
            return false;
        }
        switch (entry.kind) {
        case EntryKind::File:
            // A file the masks do not name stays without setting keptSomething_; each of the other
            // three checks sets it when it keeps the file, and later checks are skipped once one
            // keeps it.
            if (!MasksMatch(entry) || Kept(&WalkKeep::KeepsFile, entry) || KeptAsPersonal(entry) ||
                CleanedInside(entry)) {
                return false;
            }
            // Only a removal the disposal reports as done counts as a removed file; a failure
            // keeps the holder.
            if (walk_.disposal.RemoveFile(tree_, Found(entry))) {
                ++removedFiles_;
                return true;
            }
            return false;
        case EntryKind::Link:
            // A link goes when the rules remove links, or when it points to a file and a mask
            // names it; otherwise it stays, unreported and not counted as kept. Links are never
            // entered.
            if (!(rules_.removeLinks || (!entry.isDirectory && MasksMatch(entry))) ||
                Kept(entry.isDirectory ? &WalkKeep::KeepsFolder : &WalkKeep::KeepsFile, entry)) {
                return false;
            }
            return walk_.disposal.RemoveLink(tree_, ExactPathOf(entry), ShownPathOf(entry));
        case EntryKind::CloudPlaceholder:
            // A placeholder is reported only when the rule would have reached it: a folder one
            // when recursing, a file one when a mask names it. Either way it stays.
            if (entry.isDirectory ? rules_.recurse : MasksMatch(entry)) {
                Report(&WalkObserver::CloudPlaceholderKept, entry);
            }
            return false;
        case EntryKind::Directory:
            // A folder not entered stays and so keeps its holder: no recursion, a dot-named folder
            // the rules do not enter, or one the hook keeps.
            if (!rules_.recurse || (IsDotNamed(entry.name) && !rules_.enterDotNamedFolders) ||
                Kept(&WalkKeep::KeepsFolder, entry)) {
                return false;
            }
            return Enter(entry);
        }
        return false;
    }

    bool MasksMatch(const TreeEntry& entry) const {
        // Null masks name every file; an empty vector names none, since any_of over nothing is
        // false.
        return !rules_.masks ||
               std::any_of(rules_.masks->begin(), rules_.masks->end(),
                           [&entry](const FileMask& mask) { return mask.Matches(entry.name); });
    }

    // Uses the holder's personal level; the third argument tells KeepsPersonalFile whether the
    // masks name the file through MasksName, and is false when there are no masks.
    bool KeptAsPersonal(const TreeEntry& entry) {
        const PersonalLevel level = frames_.back().personal;
        if (level == PersonalLevel::None ||
            !KeepsPersonalFile(level, entry.name, rules_.masks && MasksName(*rules_.masks, entry.name))) {
            return false;
        }
        keptSomething_ = true;
        walk_.disposal.KeepPersonalFile(Found(entry));
        return true;
    }

    // When the disposal says the file stays after it is handled inside, the file counts as kept
    // rather than as removed.
    bool CleanedInside(const TreeEntry& entry) {
        const bool stays = walk_.disposal.CleansInside(Found(entry));
        keptSomething_ = keptSomething_ || stays;
        return stays;
    }

    // Describes a listed file relative to its holder: the holder's handle, the entry, no handle of
    // its own (0), an identity from the top's volume and the listed file, its size, its shown path
    // and the holder's exact path.
    FoundFile Found(const TreeEntry& entry) const {
        return {frames_.back().handle,
                &entry,
                0,
                {volume_, entry.file},
                entry.size,
                ShownPathOf(entry),
                std::u16string_view(exact_).substr(0, frames_.back().exactLength)};
    }

    // The member pointer picks KeepsFile or KeepsFolder; with no hook the short-circuit skips
    // building the exact path.
    bool Kept(bool (WalkKeep::*keeps)(const FileName&, const TreeEntry&), const TreeEntry& entry) {
        const bool kept = walk_.keep && (walk_.keep->*keeps)(ExactPathOf(entry), entry);
        keptSomething_ = keptSomething_ || kept;
        return kept;
    }

    // A protected folder is matched by identity before anything is opened. A child that cannot be
    // opened or listed is reported, any handle it got is closed, and it stays. On success the
    // shared path buffers take the child's paths and its frame is pushed.
    bool Enter(const TreeEntry& entry) {
        if (walk_.protectedFolders && walk_.protectedFolders->Contains({volume_, entry.file})) {
            Report(&WalkObserver::ProtectedFolderKept, entry);
            return false;
        }
        const FileTree::Handle handle = tree_.OpenChildDirectory(frames_.back().handle, entry);
        std::vector<TreeEntry> entries;
        if (handle == 0 || !tree_.List(handle, entries)) {
            ReportUnreadable(ShownPathOf(entry));
            if (handle != 0) {
                tree_.Close(handle);
            }
            return false;
        }
        const PersonalLevel personal =
            walk_.personalPlaces
                ? Deeper(frames_.back().personal, walk_.personalPlaces->LevelOf({volume_, entry.file}))
                : PersonalLevel::None;
        // Both buffers are rebuilt from the holder's own prefix, dropping any deeper sibling path
        // left over: with the holder at "C:\a" and the buffer still holding "C:\a\b\c", entering
        // "d" gives "C:\a\d".
        shown_ = Joined(ShownDirectory(), walk_.tree.ToText(entry.name), '\\');
        exact_ = Joined(ExactDirectory(), entry.name, u'\\');
        frames_.push_back({handle, std::move(entries), 0, shown_.size(), exact_.size(), true, personal});
        return true;
    }

    void FinishFolder() {
        // The frame is moved out before the pop so its handle and lengths survive; after the pop,
        // back() is the parent.
        const Frame finished = std::move(frames_.back());
        frames_.pop_back();
        bool gone = false;
        if (rules_.removeEmptiedFolders && finished.everythingWent) {
            // The folder is removed through its own still-open handle, and only when the rules
            // allow it and everything inside went. Its shown path is the prefix of the buffer of
            // its stored length, because the buffer may still hold a deeper child's path.
            gone = walk_.disposal.RemoveDirectory(tree_, finished.handle,
                                                  shown_.substr(0, finished.shownLength));
        }
        // The handle is closed whether or not the folder went.
        tree_.Close(finished.handle);
        // The parent is marked as not emptied whenever this folder stays, including when emptied
        // folders are not removed at all.
        frames_.back().everythingWent = frames_.back().everythingWent && gone;
    }

    // A folder that stays because it could not be opened or listed, when the
    // tree knows why (not when it was gone, or is no longer the folder listed).
    void ReportUnreadable(const std::string& shownPath) {
        const RemovalProblem problem = tree_.LastProblem();
        // Without a problem from the tree, nothing is reported and the folder simply stays.
        if (problem) {
            walk_.disposal.KeepUnreadableFolder(shownPath, problem);
        }
    }

    void CloseOpenedFolders() {
        // Starts at 1 because frame 0's handle belongs to the caller.
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            tree_.Close(frames_[i].handle);
        }
        frames_.clear();
    }

    void Report(void (WalkObserver::*kept)(const std::string&), const TreeEntry& entry) {
        // Counts as kept even when there is no observer to tell.
        keptSomething_ = true;
        if (walk_.observer) {
            (walk_.observer->*kept)(ShownPathOf(entry));
        }
    }

    // The innermost frame's part of the shared buffer, without any trailing child path.
    std::string ShownDirectory() const { return shown_.substr(0, frames_.back().shownLength); }
    FileName ExactDirectory() const { return exact_.substr(0, frames_.back().exactLength); }
    std::string ShownPathOf(const TreeEntry& entry) const {
        return Joined(ShownDirectory(), walk_.tree.ToText(entry.name), '\\');
    }
    FileName ExactPathOf(const TreeEntry& entry) const { return Joined(ExactDirectory(), entry.name, u'\\'); }

    const Walk& walk_;
    FileTree& tree_;
    // Copied, so the rules a caller built as a temporary outlive construction.
    const WalkRules rules_;
    // Paired with each listed file's id to form the identities used for protection and personal
    // lookups.
    const std::uint64_t volume_;
    // The path of the innermost folder entered, and maybe deeper ones left
    // already: each frame knows how much of it is its own.
    std::string shown_;
    FileName exact_;
    // back() is the innermost open folder; index 0 is the top.
    std::vector<Frame> frames_;
    // Counts files only; links and folders that go are not included.
    int removedFiles_ = 0;
    bool stopped_ = false;
    bool keptSomething_ = false;
};

// Opens the target, closing it again when the handle goes out of scope.
class OpenedTarget {
  public:
    // opened_ stays empty when Open finds nothing; followLink decides whether a link at the end of
    // the path is followed.
    OpenedTarget(FileTree& tree, const FileName& path, bool followLink)
        : tree_(tree), opened_(tree.Open(path, followLink)) {}
    ~OpenedTarget() {
        // A handle already closed through Close is 0, so it is not closed twice.
        if (opened_ && opened_->handle != 0) {
            tree_.Close(opened_->handle);
        }
    }
    OpenedTarget(const OpenedTarget&) = delete;
    OpenedTarget& operator=(const OpenedTarget&) = delete;

    // Both accessors require that the target was opened, as operator bool tells.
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

bool IsShielded(const ProtectedSet* protectedFolders, const FileTree::Opened& opened) {
    // A volume root is always shielded; other folders only when the protected set holds their
    // identity.
    return opened.isVolumeRoot || (protectedFolders && protectedFolders->Contains(opened.identity));
}

// Whether the keep hook keeps the target itself, which the walk below it
// never asks about: by the path as the rule spelled it, or as the system
// resolved it.
bool KeepsTarget(const Walk& walk, const FileName& path, const FileTree::Opened& opened) {
    // With no hook nothing is kept. Otherwise the target's name is the part after the last "\", or
    // the whole path when there is none; for example "C:\x\tmp" gives "tmp". An entry is built
    // from the opened information so the hook sees what a listing would give.
    if (!walk.keep) {
        return false;
    }
    const std::size_t separator = path.rfind(u'\\');
    TreeEntry entry;
    entry.name = separator == FileName::npos ? path : path.substr(separator + 1);
    entry.kind = opened.kind;
    entry.isDirectory = opened.isDirectory;
    entry.file = opened.identity.file;
    entry.size = opened.size;
    entry.lastWritten = opened.lastWritten;
    const auto keeps = [&](const FileName& spelling) {
        return opened.isDirectory ? walk.keep->KeepsFolder(spelling, entry)
                                  : walk.keep->KeepsFile(spelling, entry);
    };
    // Asked by the spelled path first and then by the resolved path when that differs and is
    // known, so a keep entry written either way protects the target.
    return keeps(path) || (!opened.exactPath.empty() && opened.exactPath != path && keeps(opened.exactPath));
}

// Opened, yet where it really is stays unknown: what the walk builds below it
// would be no path at all.
bool LacksFinalPath(const FileTree::Opened& opened) {
    // A target without a handle never counts as unresolved here.
    return opened.handle != 0 && opened.exactPath.empty();
}

void ReportPlaceholder(const Walk& walk, const std::string& shownPath) {
    // With no observer the placeholder stays silently.
    if (walk.observer) {
        walk.observer->CloudPlaceholderKept(shownPath);
    }
}

// An opened file removed as an entry of its folder, which is opened by the
// path the system resolved the file to, once the file's own handle is
// closed: so it counts as removed only once its name is gone, as a listed
// file does.
bool RemoveAsListed(const Walk& walk, OpenedTarget& target, const std::string& shownPath) {
    // The name and folder come from the resolved path: "C:\a.txt" gives the name "a.txt" and the
    // folder "C:", which becomes "C:\" below.
    const FileName finalPath = target->exactPath;
    const std::size_t separator = finalPath.rfind(u'\\');
    TreeEntry entry;
    entry.name = finalPath.substr(separator + 1);
    entry.file = target->identity.file;
    entry.size = target->size;
    entry.lastWritten = target->lastWritten;
    entry.created = target->created;
    entry.readOnly = target->readOnly;
    FileName folderPath = finalPath.substr(0, separator);
    if (!folderPath.empty() && folderPath.back() == u':') {
        folderPath += u'\\'; // a drive's root
    }
    const FileIdentity identity = target->identity;
    // The file's own handle is closed before its folder is opened and the entry removed through
    // it; the target's destructor then closes nothing.
    target.Close();
    const OpenedTarget folder(walk.tree, folderPath, true);
    // The folder path follows links and must open as a directory with a handle, or nothing is
    // removed.
    if (!folder || folder->handle == 0 || folder->kind != EntryKind::Directory) {
        return false;
    }
    // Removed relative to the folder's handle by its listed name, with the identity the file was
    // opened with, no handle of its own, and the folder's resolved path.
    return walk.disposal.RemoveFile(
        walk.tree, {folder->handle, &entry, 0, identity, entry.size, shownPath, folder->exactPath});
}

} // namespace

bool RefusesSweep(const ProtectedSet* protectedFolders, const FileTree::Opened& directory,
                  const FileSweep& sweep) {
    // A root or protected folder is refused only for recursive sweeps or when any mask matches
    // every name, so a flat "*.log" sweep of a root passes while a flat sweep with a match-all
    // mask does not. A folder in the never-swept set is refused for every sweep.
    const bool matchesEveryName = std::any_of(sweep.masks.begin(), sweep.masks.end(),
                                              [](const FileMask& mask) { return mask.MatchesEveryName(); });
    return (IsShielded(protectedFolders, directory) && (sweep.recurse || matchesEveryName)) ||
           (protectedFolders && protectedFolders->IsNeverSwept(directory.identity));
}

WalkResult SweepFiles(const Walk& walk, const FileTree::Opened& directory, const std::string& shownDirectory,
                      const FileSweep& sweep) {
    // Refusal and unresolved checks happen before anything is listed.
    if (RefusesSweep(walk.protectedFolders, directory, sweep)) {
        return {WalkOutcome::Refused, 0};
    }
    if (LacksFinalPath(directory)) {
        return {WalkOutcome::Unresolved, 0};
    }
    // Emptied folders are removed only in a recursive sweep; a flat sweep never enters a folder
    // that could empty.
    const bool removeFolders = sweep.recurse && sweep.removeEmptiedFolders;
    Walker walker(walk,
                  {&sweep.masks, sweep.recurse, false, removeFolders, false, sweep.enterDotNamedFolders},
                  directory, shownDirectory);
    const bool everythingWent = walker.Run();
    // The top goes last, through the caller's handle, and only when everything below went and the
    // hook does not keep the top itself.
    if (removeFolders && everythingWent && !KeepsTarget(walk, directory.exactPath, directory) &&
        !walk.disposal.RemoveDirectory(walk.tree, directory.handle, shownDirectory)) {
        // Failed only when removing the top was tried and failed; things that stayed below still
        // give Done.
        return {WalkOutcome::Failed, walker.RemovedFiles()};
    }
    return {WalkOutcome::Done, walker.RemovedFiles()};
}

WalkResult RemoveMatchingFiles(const Walk& walk, const FileName& directory, const std::string& shownDirectory,
                               const FileMask& mask, bool recurse) {
    // Follows a link at the end of the path; anything that is not a directory there counts as
    // Missing.
    const OpenedTarget top(walk.tree, directory, true);
    if (!top || top->kind != EntryKind::Directory) {
        return {WalkOutcome::Missing, 0};
    }
    // The single mask is held in a vector that lives through the sweep, because FileSweep keeps a
    // reference to it.
    const std::vector<FileMask> masks{mask};
    // No dot-named folders entered and no folders removed.
    return SweepFiles(walk, *top, shownDirectory, {masks, recurse, false, false});
}

WalkResult RemoveTree(const Walk& walk, const FileName& path, const std::string& shownPath,
                      bool dotNamesStay) {
    // A link at the path is not followed, so it is removed as a link below.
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
        // A kept link to a folder counts as Done, not as a failure.
        if (KeepsTarget(walk, path, *top)) {
            return {WalkOutcome::Done, 0};
        }
        // Closed before the link is removed by its path.
        top.Close();
        return {walk.disposal.RemoveLink(walk.tree, path, shownPath) ? WalkOutcome::Done
                                                                     : WalkOutcome::Failed,
                0};
    case EntryKind::Directory:
        break;
    }
    // Reached only for a directory; roots and protected folders are refused before any listing.
    if (IsShielded(walk.protectedFolders, *top)) {
        return {WalkOutcome::Refused, 0};
    }
    if (LacksFinalPath(*top)) {
        return {WalkOutcome::Unresolved, 0};
    }
    if (KeepsTarget(walk, path, *top)) {
        return {WalkOutcome::Done, 0};
    }
    // Rules in field order: every file, recursion, links removed, emptied folders removed,
    // dot-named entries as the caller says, dot-named folders not entered.
    Walker walker(walk, {nullptr, true, true, true, dotNamesStay, false}, *top, shownPath);
    const bool everythingWent = walker.Run();
    // After a stop or anything kept on purpose, the result is Done with the count so far, and
    // removing the top is not tried.
    if (walker.Stopped() || walker.KeptSomething()) {
        return {WalkOutcome::Done, walker.RemovedFiles()};
    }
    // The top goes through its own handle only when everything below went; otherwise the result is
    // Failed.
    const bool gone = everythingWent && walk.disposal.RemoveDirectory(walk.tree, top->handle, shownPath);
    return {gone ? WalkOutcome::Done : WalkOutcome::Failed, walker.RemovedFiles()};
}

WalkResult RemoveOneFile(const Walk& walk, const FileName& path, const std::string& shownPath) {
    // A link at the path is not followed.
    OpenedTarget target(walk.tree, path, false);
    // A file is never found through a path that ends in a separator.
    const bool namesDirectory = !path.empty() && path.back() == u'\\';
    // A path ending in "\" that opens as something other than a directory counts as Missing.
    if (!target || (namesDirectory && !target->isDirectory)) {
        return {WalkOutcome::Missing, 0};
    }
    // Only a plain file needs its resolved path, since removal and the personal check go by it.
    if (target->kind == EntryKind::File && LacksFinalPath(*target)) {
        return {WalkOutcome::Unresolved, 0};
    }
    // A directory is never removed here, so the hook is not asked about it.
    if (target->kind != EntryKind::Directory && KeepsTarget(walk, path, *target)) {
        return {WalkOutcome::Done, 0};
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
    case EntryKind::File: {
        // Describes the file with no folder handle, its own handle, and the spelled path in place
        // of a folder path.
        const FoundFile file{0, nullptr, target->handle, target->identity, target->size, shownPath, path};
        if (walk.personalPlaces &&
            KeepsPersonalFile(
                walk.personalPlaces->LevelAt(target->exactPath.empty() ? path : target->exactPath), path,
                true)) {
            walk.disposal.KeepPersonalFile(file);
            return {WalkOutcome::Done, 0};
        }
        if (walk.disposal.CleansInside(file)) {
            return {WalkOutcome::Done, 0};
        }
        // Without an open handle the disposal removes the file from its description; with one, it
        // goes as an entry of its resolved folder.
        gone = target->handle == 0 ? walk.disposal.RemoveFile(walk.tree, file)
                                   : RemoveAsListed(walk, target, shownPath);
        break;
    }
    }
    // One file counts as removed only when it went, and a link to a file counts too.
    return {gone ? WalkOutcome::Done : WalkOutcome::Failed, gone ? 1 : 0};
}

} // namespace zc
