#include "cleaner/script/deletion_guard.h"

#include "common/windows_path.h"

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
    if (scope != DeletionScope::FilesIn && target.IsVolumeRoot()) {
        return std::nullopt;
    }
    return AdmittedPath(target.text);
}

} // namespace zc
