/*
 * Carries out a rule's file requests and writes what went wrong to the cleanup log with the
 * request's place in its rule. Run sends sweeps with folder wildcards to RunOnFolders and
 * everything else to RunOnPath. RunOnPath checks the target with TargetGuard, then removes one
 * file or a tree, or sweeps the files of a folder, according to the request's scope. A path is
 * either 8-bit text or a 16-bit name: the NameOf and ShownOf overloads give from either the
 * FileName used for access and the text shown in lines. RefusedFolders runs the same guarded
 * folder search to list refused folders without deleting anything.
 */
#include "cleaner/engine/rule_deletions.h"

#include "cleaner/engine/folder_search.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace zc {
namespace {

// A mask matching every name changes what the guard decides for a target.
bool AnyMatchesEveryName(const std::vector<FileMask>& masks) {
    return std::any_of(masks.begin(), masks.end(),
                       [](const FileMask& mask) { return mask.MatchesEveryName(); });
}

bool HasWildcard(const std::string& path) {
    return path.find_first_of("*?") != std::string::npos;
}

bool HasWildcard(const std::u16string& path) {
    return path.find_first_of(u"*?") != std::u16string::npos;
}

FileName NameOf(FileTree& tree, const std::string& text) {
    return tree.FromText(text);
}

// A 16-bit name is already a FileName and is returned as is.
const FileName& NameOf(FileTree&, const std::u16string& name) {
    return name;
}

// A script's path is shown as it was written, byte for byte.
const std::string& ShownOf(FileTree&, const std::string& text) {
    return text;
}

std::string ShownOf(FileTree& tree, const std::u16string& name) {
    // A 16-bit name is shown after conversion by the tree.
    return tree.ToText(name);
}

FileSweep SweepOf(const FileRequest& request) {
    // The second field is true only for FilesInTree.
    return {request.masks, request.scope == DeletionScope::FilesInTree, request.enterDotNamedFolders,
            request.removeEmptiedFolders};
}

// Every folder a folder-wildcard request names, with what the guard says of
// it; a path whose part before its first wildcard is no fully qualified path
// goes to notQualified instead.
void ForEachGuardedFolder(FileTree& tree, const ProtectedSet* protectedFolders, const FileRequest& request,
                          const std::function<void()>& notQualified,
                          const std::function<void(const FoundFolder&, GuardVerdict)>& visit) {
    const TargetGuard guard(tree, protectedFolders);
    const bool matchesEveryName = AnyMatchesEveryName(request.masks);
    // An 8-bit path is converted to a name before the folder search.
    const std::u16string path = std::holds_alternative<std::u16string>(request.path)
                                    ? std::get<std::u16string>(request.path)
                                    : tree.FromText(std::get<std::string>(request.path));
    const FolderSearch search = ForEachFolder(tree, path, [&](const FoundFolder& found) {
        // Each folder the search finds is checked by the guard with the request's scope, and visit
        // receives the folder with the verdict.
        visit(found, guard.Check(found.path, request.scope, matchesEveryName).verdict);
    });
    // A path that is not fully qualified before its first wildcard is reported once, after the
    // search.
    if (search == FolderSearch::NotQualified) {
        notQualified();
    }
}

} // namespace

RuleDeletions::RuleDeletions(const Walk& walk, UserInterface& ui, const std::string& ruleName)
    : tree_(walk.tree), disposal_(walk.disposal), protected_(walk.protectedFolders),
      personal_(walk.personalPlaces), ui_(ui), ruleName_(ruleName), userKeep_(walk.keep),
      kept_([this](const std::string& what) { ReportError(what, where_); }) {}

void RuleDeletions::ReportError(const std::string& what, const std::string& where) {
    ui_.AppendCleanupLog(RuleErrorLine(ruleName_, what, where));
}

void RuleDeletions::Run(const FileRequest& request, RuleKeep* ruleKeep) {
    // This is set first so that every report during this request, including those from kept_,
    // names its place.
    where_ = request.where;
    const bool sweeps =
        request.scope == DeletionScope::FilesIn || request.scope == DeletionScope::FilesInTree;
    // Folder wildcards are expanded only for sweeps; other scopes take the path as it stands.
    if (sweeps && request.folderWildcards) {
        RunOnFolders(request, ruleKeep);
        return;
    }
    std::visit([&](const auto& path) { RunOnPath(request, path, ruleKeep); }, request.path);
}

template <typename PathText>
void RuleDeletions::RunOnPath(const FileRequest& request, const PathText& path, RuleKeep* ruleKeep) {
    const GuardedTarget<PathText> target =
        TargetGuard(tree_, protected_).Check(path, request.scope, AnyMatchesEveryName(request.masks));
    if (target.verdict != GuardVerdict::Go) {
        if (target.verdict == GuardVerdict::Refused) {
            ReportRefusal(request.shown);
        }
        return;
    }
    // From here on, the path that the guard returned is used rather than the one the request gave.
    const PathText& text = target.path->Text();
    const FileName name = NameOf(tree_, text);
    const std::string shown = ShownOf(tree_, text);
    EitherKeep keep(ruleKeep, userKeep_);
    // The walk carries a keep made from the rule's keep and the user's keep.
    const Walk walk = WalkWith(keep);
    switch (request.scope) {
    case DeletionScope::OneFile: {
        // Wildcards name no file: a file error when they match something.
        if (HasWildcard(text)) {
            // A wildcard that matches nothing is no error.
            if (AnythingMatches(name)) {
                ReportFileError();
            }
            return;
        }
        const WalkOutcome outcome = RemoveOneFile(walk, name, shown).outcome;
        if (outcome == WalkOutcome::Unresolved) {
            ReportUnresolved(shown);
        } else if (outcome == WalkOutcome::Failed) {
            ReportFileError();
        }
        return;
    }
    case DeletionScope::Tree: {
        const WalkOutcome outcome = RemoveTree(walk, name, shown, request.dotNamesStay).outcome;
        if (outcome == WalkOutcome::Refused) {
            ReportRefusal(request.shown);
        } else if (outcome == WalkOutcome::Unresolved) {
            ReportUnresolved(shown);
        } else if (outcome == WalkOutcome::Failed && !disposal_.Stopped()) {
            ReportFileError();
        }
        return;
    }
    case DeletionScope::FilesIn:
    case DeletionScope::FilesInTree: {
        const std::optional<FileTree::Opened> folder = tree_.Open(name, true);
        // A folder that cannot be opened is passed over without a line.
        if (!folder) {
            return;
        }
        // Only a directory is swept, and not when the rule keeps everything in it. The handle is
        // closed either way.
        const bool swept = folder->kind == EntryKind::Directory &&
                           !(ruleKeep && ruleKeep->KeepsEverythingIn(folder->exactPath));
        if (swept) {
            ReportSweep(SweepFiles(walk, *folder, shown, SweepOf(request)).outcome, request.shown, shown);
        }
        tree_.Close(folder->handle);
        return;
    }
    }
}

void RuleDeletions::RunOnFolders(const FileRequest& request, RuleKeep* ruleKeep) {
    const FileSweep sweep = SweepOf(request);
    // A path that is not fully qualified is reported as a refusal of the request as written.
    ForEachGuardedFolder(
        tree_, protected_, request, [&] { ReportRefusal(request.shown); },
        [&](const FoundFolder& found, GuardVerdict verdict) {
            // Nothing more is done once disposal_ has stopped, and folders the guard says name
            // nothing or that the rule keeps whole are skipped.
            if (disposal_.Stopped() || verdict == GuardVerdict::NamesNothing ||
                (ruleKeep && ruleKeep->KeepsEverythingIn(found.folder.exactPath))) {
                return;
            }
            const std::string shown = tree_.ToText(found.path);
            EitherKeep keep(ruleKeep, userKeep_);
            if (verdict == GuardVerdict::Refused) {
                // A refused folder is reported under its own path, not under the request's.
                ReportRefusal(shown);
            } else {
                ReportSweep(SweepFiles(WalkWith(keep), found.folder, shown, sweep).outcome, shown, shown);
            }
        });
}

void RuleDeletions::ReportSweep(WalkOutcome outcome, const std::string& refused, const std::string& shown) {
    // In RunOnPath, a refusal names the request as written while an unresolved path names the
    // resolved one. Other outcomes give no line.
    if (outcome == WalkOutcome::Refused) {
        ReportRefusal(refused);
    } else if (outcome == WalkOutcome::Unresolved) {
        ReportUnresolved(shown);
    }
}

// Whether the last part of the path, as a mask, matches an entry of its directory.
bool RuleDeletions::AnythingMatches(const FileName& pattern) {
    const std::size_t separator = pattern.find_last_of(u"\\/");
    // "C:\Temp\*.log" is split into the directory "C:\Temp\" and the mask "*.log"; both kinds of
    // slash count as separators.
    const std::size_t lastStart = separator == FileName::npos ? 0 : separator + 1;
    const std::optional<FileTree::Opened> directory = tree_.Open(pattern.substr(0, lastStart), true);
    if (!directory) {
        return false;
    }
    std::vector<TreeEntry> entries;
    tree_.List(directory->handle, entries);
    // The directory is closed as soon as it is listed, before any matching.
    tree_.Close(directory->handle);
    const FileMask mask(pattern.substr(lastStart));
    return std::any_of(entries.begin(), entries.end(),
                       [&](const TreeEntry& entry) { return mask.Matches(entry.name); });
}

std::vector<std::u16string> RefusedFolders(FileTree& tree, const ProtectedSet* protectedFolders,
                                           const FileRequest& request) {
    std::vector<std::u16string> refused;
    const FileSweep sweep = SweepOf(request);
    ForEachGuardedFolder(
        tree, protectedFolders, request,
        [&] {
            // For a path that is not fully qualified, the request's own path is listed as a name.
            refused.push_back(std::holds_alternative<std::u16string>(request.path)
                                  ? std::get<std::u16string>(request.path)
                                  : tree.FromText(std::get<std::string>(request.path)));
        },
        [&](const FoundFolder& found, GuardVerdict verdict) {
            // A folder the guard lets through is still listed when RefusesSweep refuses the sweep
            // of it.
            if (verdict == GuardVerdict::Refused ||
                (verdict == GuardVerdict::Go && RefusesSweep(protectedFolders, found.folder, sweep))) {
                refused.push_back(found.path);
            }
        });
    return refused;
}

} // namespace zc
