#include "cleaner/winapp2/file_keys.h"

#include "cleaner/engine/deletion_guard.h"
#include "cleaner/engine/rule_error_lines.h"
#include "cleaner/winapp2/exclusions.h"
#include "cleaner/winapp2/folder_targets.h"
#include "common/user_keep.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zc::winapp2 {
namespace {

// One FileKey as the walk sweeps each folder it names.
struct KeySweep {
    explicit KeySweep(const FileKey& key)
        : masks(key.masks.begin(), key.masks.end()), sweep{masks, key.flag != FileKeyFlag::None, true,
                                                           key.flag == FileKeyFlag::RemoveSelf},
          matchesEveryName(std::any_of(masks.begin(), masks.end(),
                                       [](const FileMask& mask) { return mask.MatchesEveryName(); })) {}

    const std::vector<FileMask> masks;
    const FileSweep sweep;
    const bool matchesEveryName;
};

// Every folder that one expanded path of a key names here, with what the
// guard says of it; a path whose part before its first wildcard is no fully
// qualified path goes to notQualified instead.
void ForEachGuardedFolder(FileTree& tree, const ProtectedSet* protectedFolders, const KeySweep& key,
                          const std::u16string& path, const std::function<void()>& notQualified,
                          const std::function<void(const FoundFolder&, GuardVerdict)>& visit) {
    const TargetGuard guard(tree, protectedFolders);
    const DeletionScope scope = key.sweep.recurse ? DeletionScope::FilesInTree : DeletionScope::FilesIn;
    const FolderSearch search = ForEachFolder(tree, path, [&](const FoundFolder& found) {
        visit(found, guard.Check(found.path, scope, key.matchesEveryName).verdict);
    });
    if (search == FolderSearch::NotQualified) {
        notQualified();
    }
}

class FileKeyRunner {
  public:
    FileKeyRunner(const Entry& entry, const Walk& walk, FolderSource& folders, UserInterface& ui)
        : entry_(entry), tree_(walk.tree), disposal_(walk.disposal), protected_(walk.protectedFolders),
          userKeep_(walk.keep), folders_(folders), ui_(ui), name_(tree_.ToText(entry.name)),
          kept_([this](const std::string& what) { ReportError(what); }) {}

    void Run() {
        std::string unusable;
        exclusions_ = Exclusions::Place(entry_, tree_, folders_, unusable);
        if (!exclusions_) {
            label_ = unusable.empty() ? "ExcludeKey" : unusable;
            ReportError("时，排除项无法在本机使用，为免误删已跳过此规则的全部文件项");
            return;
        }
        for (const FileKey& key : entry_.fileKeys) {
            if (disposal_.Stopped()) {
                return;
            }
            RunKey(key);
        }
    }

  private:
    void RunKey(const FileKey& key) {
        label_ = key.label;
        const Expansion expansion = ExpandVariables(key.path, folders_);
        if (!expansion.unknownVariable.empty()) {
            ui_.AppendCleanupLog("[INFO][" + name_ + "]" + label_ + " 的路径含有本机没有的变量 " +
                                 tree_.ToText(expansion.unknownVariable) + "，已跳过\r\n");
            return;
        }
        const KeySweep sweep(key);
        for (const std::u16string& path : expansion.paths) {
            ForEachGuardedFolder(
                tree_, protected_, sweep, path, [&] { ReportError(RefusalText(tree_.ToText(path))); },
                [&](const FoundFolder& found, GuardVerdict verdict) { Sweep(found, verdict, sweep.sweep); });
        }
    }

    void Sweep(const FoundFolder& found, GuardVerdict verdict, const FileSweep& sweep) {
        if (disposal_.Stopped() || verdict == GuardVerdict::NamesNothing ||
            exclusions_->KeepsEverythingIn(found.folder.exactPath)) {
            return;
        }
        const std::string shown = tree_.ToText(found.path);
        EitherKeep keep(&*exclusions_, userKeep_);
        const Walk walk{tree_, disposal_, protected_, &kept_, &keep};
        if (verdict == GuardVerdict::Refused ||
            SweepFiles(walk, found.folder, shown, sweep).outcome == WalkOutcome::Refused) {
            ReportError(RefusalText(shown));
        }
    }

    void ReportError(const std::string& what) {
        ui_.AppendCleanupLog(RuleErrorLine(name_, what, " " + label_));
    }

    const Entry& entry_;
    FileTree& tree_;
    FileDisposal& disposal_;
    const ProtectedSet* protected_;
    WalkKeep* userKeep_;
    FolderSource& folders_;
    UserInterface& ui_;
    const std::string name_;
    std::string label_;
    KeptThingsReport kept_;
    std::optional<Exclusions> exclusions_;
};

} // namespace

void RunFileKeys(const Entry& entry, const Walk& walk, FolderSource& folders, UserInterface& ui) {
    FileKeyRunner(entry, walk, folders, ui).Run();
}

std::vector<RefusedFolder> RefusedFolders(const Entry& entry, FileTree& tree,
                                          const ProtectedSet* protectedFolders, FolderSource& folders) {
    std::vector<RefusedFolder> refused;
    for (const FileKey& key : entry.fileKeys) {
        const KeySweep sweep(key);
        for (const std::u16string& path : ExpandVariables(key.path, folders).paths) {
            ForEachGuardedFolder(
                tree, protectedFolders, sweep, path,
                [&] {
                    refused.push_back({&key, path});
                },
                [&](const FoundFolder& found, GuardVerdict verdict) {
                    if (verdict == GuardVerdict::Refused ||
                        (verdict == GuardVerdict::Go &&
                         RefusesSweep(protectedFolders, found.folder, sweep.sweep))) {
                        refused.push_back({&key, found.path});
                    }
                });
        }
    }
    return refused;
}

} // namespace zc::winapp2
