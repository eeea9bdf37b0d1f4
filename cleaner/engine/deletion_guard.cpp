/*
 * Turns a path into an admitted target and a verdict. AdmittedText judges the spelling alone: full
 * qualification, the trailing separator of a file, and roots for trees and recursive sweeps.
 * Examine then applies the protected set and the sweep rules to the admitted GBK text. Decided
 * keeps the admitted path only when the verdict is Go. The wide Check converts its admitted path
 * to GBK through the FileTree only for Examine, and hands on the UTF-16 path itself.
 */
#include "cleaner/engine/deletion_guard.h"

#include "common/gbk_text.h"
#include "common/windows_path.h"

namespace zc {
namespace {

template <typename Text> std::optional<Text> AdmittedText(const Text& path, DeletionScope scope) {
    const BasicWindowsPath<Text> target = ReadWindowsPath(path);
    if (!target.IsFullyQualified()) {
        return std::nullopt;
    }
    // For one file a volume root passes the spelling check. A non-root that was written with a
    // trailing separator gets the separator back, so the lookup of the file fails instead of
    // quietly finding "C:\Temp\a.txt" for "C:\Temp\a.txt\".
    if (scope == DeletionScope::OneFile) {
        // A file is never found through a path that ends in a separator.
        const bool keepSeparator = target.endsInSeparator && !target.IsVolumeRoot();
        return keepSeparator ? target.text + typename Text::value_type('\\') : target.text;
    }
    // FilesIn is the only scope besides OneFile that may be spelled as a root here. Examine still
    // refuses such a flat sweep when its masks match every name.
    if (scope != DeletionScope::FilesIn && target.IsVolumeRoot()) {
        return std::nullopt;
    }
    return target.text;
}

template <typename PathText>
GuardedTarget<PathText> Decided(GuardVerdict verdict, std::optional<BasicAdmittedPath<PathText>> admitted) {
    GuardedTarget<PathText> target;
    target.verdict = verdict;
    if (verdict == GuardVerdict::Go) {
        target.path = std::move(admitted);
    }
    return target;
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

GuardVerdict TargetGuard::Examine(const std::string& admitted, DeletionScope scope,
                                  bool matchesEveryName) const {
    // Off-limits folders are checked first and hold for every scope, one file included. With a
    // null protected set every set check is skipped, leaving only the cut-character and root
    // tests.
    if (protected_ && protected_->IsOffLimits(admitted)) {
        return GuardVerdict::Refused;
    }
    // A path cut inside a double-byte character gets NamesNothing rather than Refused, so it is
    // reported apart from refusals.
    if (EndsInCutCharacter(admitted)) {
        return GuardVerdict::NamesNothing;
    }
    const bool sweeps = scope == DeletionScope::FilesIn || scope == DeletionScope::FilesInTree;
    if (sweeps && protected_ && protected_->IsSpelledAsNeverSwept(admitted)) {
        return GuardVerdict::Refused;
    }
    // Example: FilesIn on "C:\" with the mask "*.tmp" sweeps only part of the root and goes on.
    // With "*" it sweeps everything there and is refused.
    const bool sweepsEverything = scope == DeletionScope::Tree || scope == DeletionScope::FilesInTree ||
                                  (scope == DeletionScope::FilesIn && matchesEveryName);
    const bool namesProtectedFolder =
        (protected_ && protected_->IsSpelledAs(admitted)) ||
        (scope != DeletionScope::OneFile && ReadWindowsPath(admitted).IsVolumeRoot());
    return sweepsEverything && namesProtectedFolder ? GuardVerdict::Refused : GuardVerdict::Go;
}

GuardedTarget<std::string> TargetGuard::Check(const std::string& path, DeletionScope scope,
                                              bool matchesEveryName) const {
    std::optional<AdmittedPath> admitted = DeletionGuard::Admit(path, scope);
    // A path that fails the spelling check becomes Refused, and Decided then carries no path.
    const GuardVerdict verdict =
        admitted ? Examine(admitted->Text(), scope, matchesEveryName) : GuardVerdict::Refused;
    return Decided(verdict, std::move(admitted));
}

GuardedTarget<std::u16string> TargetGuard::Check(const std::u16string& path, DeletionScope scope,
                                                 bool matchesEveryName) const {
    std::optional<AdmittedWidePath> admitted = DeletionGuard::Admit(path, scope);
    const GuardVerdict verdict =
        admitted ? Examine(names_.ToText(admitted->Text()), scope, matchesEveryName) : GuardVerdict::Refused;
    return Decided(verdict, std::move(admitted));
}

} // namespace zc
