#include "cleaner/winapp2/file_keys.h"

#include "cleaner/script/deletion_guard.h"
#include "cleaner/script/rule_error_lines.h"
#include "cleaner/winapp2/exclusions.h"
#include "cleaner/winapp2/folder_targets.h"
#include "common/user_keep.h"

#include <optional>
#include <string>
#include <vector>

namespace zc::winapp2 {
namespace {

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
        const std::vector<FileMask> masks(key.masks.begin(), key.masks.end());
        const bool recurse = key.flag != FileKeyFlag::None;
        const FileSweep sweep{masks, recurse, true, key.flag == FileKeyFlag::RemoveSelf};
        for (const std::u16string& path : expansion.paths) {
            const FolderSearch search =
                ForEachFolder(tree_, path, [&](const FoundFolder& found) { Sweep(found, sweep); });
            if (search == FolderSearch::NotQualified) {
                ReportError(RefusalText(tree_.ToText(path)));
            }
        }
    }

    void Sweep(const FoundFolder& found, const FileSweep& sweep) {
        if (disposal_.Stopped() || exclusions_->KeepsEverythingIn(found.folder.exactPath)) {
            return;
        }
        const std::string shown = tree_.ToText(found.path);
        const bool admitted = DeletionGuard::Admit(found.path, sweep.recurse ? DeletionScope::FilesInTree
                                                                             : DeletionScope::FilesIn)
                                  .has_value();
        EitherKeep keep(&*exclusions_, userKeep_);
        const Walk walk{tree_, disposal_, protected_, &kept_, &keep};
        if (!admitted || SweepFiles(walk, found.folder, shown, sweep).outcome == WalkOutcome::Refused) {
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

} // namespace zc::winapp2
