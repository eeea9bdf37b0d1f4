#include "cleaner/script/deletion_guard.h"

#include "common/folded_names.h"
#include "common/windows_path.h"

#include <algorithm>

namespace zc {

std::optional<AdmittedPath> DeletionGuard::Admit(const std::string& path, DeletionScope scope) {
    const WindowsPath target = ReadWindowsPath(path);
    if (!target.IsFullyQualified()) {
        return std::nullopt;
    }
    if (scope == DeletionScope::OneFile) {
        // A file is never found through a path that ends in a separator.
        const bool keepSeparator = target.endsInSeparator && !target.IsVolumeRoot();
        return AdmittedPath(keepSeparator ? target.text + "\\" : target.text);
    }
    const bool entersDirectory = scope == DeletionScope::FilesInTree ||
                                 (scope == DeletionScope::Tree && !host_.Files().IsLink(target.text));
    if (scope != DeletionScope::FilesIn &&
        (target.IsVolumeRoot() || (entersDirectory && IsProtected(target.text)))) {
        return std::nullopt;
    }
    return AdmittedPath(target.text);
}

bool DeletionGuard::IsProtected(const std::string& normalPath) {
    FileOperations& files = host_.Files();
    if (!protected_) {
        protected_.emplace();
        for (const std::string& folder : host_.ProtectedFolders()) {
            const WindowsPath path = ReadWindowsPath(folder);
            if (path.IsFullyQualified()) {
                protected_->push_back(FoldCase(path.text));
                protected_->push_back(files.FolderIdentity(path.text));
            }
        }
        protected_->erase(std::remove(protected_->begin(), protected_->end(), ""), protected_->end());
    }
    const auto isListed = [&](const std::string& text) {
        return std::find(protected_->begin(), protected_->end(), text) != protected_->end();
    };
    if (isListed(FoldCase(normalPath))) {
        return true;
    }
    const std::string identity = files.FolderIdentity(normalPath);
    return !identity.empty() && (isListed(identity) || ReadWindowsPath(identity).IsVolumeRoot());
}

} // namespace zc
