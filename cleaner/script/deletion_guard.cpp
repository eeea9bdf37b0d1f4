/*
 * Applies the guard's spelling checks to narrow and UTF-16 paths through a single template. Each
 * admitted path is wrapped in a type that only DeletionGuard can construct.
 */
#include "cleaner/script/deletion_guard.h"

#include "common/windows_path.h"

namespace zc {
namespace {

// Gives the text that ReadWindowsPath produces, or nothing for a path that is not fully qualified,
// or for a root when the scope is Tree or FilesInTree.
template <typename Text> std::optional<Text> AdmittedText(const Text& path, DeletionScope scope) {
    const BasicWindowsPath<Text> target = ReadWindowsPath(path);
    if (!target.IsFullyQualified()) {
        return std::nullopt;
    }
    if (scope == DeletionScope::OneFile) {
        // A file is never found through a path that ends in a separator.
        const bool keepSeparator = target.endsInSeparator && !target.IsVolumeRoot();
        // A path read with a trailing separator keeps it, so the file lookup fails instead of
        // reaching the directory; a root such as "C:\" is returned as read.
        return keepSeparator ? target.text + typename Text::value_type('\\') : target.text;
    }
    // FilesIn may name a root, because it removes only the files directly in it.
    if (scope != DeletionScope::FilesIn && target.IsVolumeRoot()) {
        return std::nullopt;
    }
    return target.text;
}

} // namespace

std::optional<AdmittedPath> DeletionGuard::Admit(const std::string& path, DeletionScope scope) {
    std::optional<std::string> text = AdmittedText(path, scope);
    return text ? std::optional<AdmittedPath>(AdmittedPath(std::move(*text))) : std::nullopt;
}

std::optional<AdmittedWidePath> DeletionGuard::Admit(const std::u16string& path, DeletionScope scope) {
    std::optional<std::u16string> text = AdmittedText(path, scope);
    return text ? std::optional<AdmittedWidePath>(AdmittedWidePath(std::move(*text))) : std::nullopt;
}

} // namespace zc
