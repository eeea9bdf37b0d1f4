#include "cleaner/winapp2/guard_check.h"

#include "cleaner/script/deletion_guard.h"
#include "common/file_mask.h"
#include "common/registry_guard.h"
#include "common/winapp2/text16.h"

#include <algorithm>

namespace zc::winapp2 {
namespace {

std::u16string WithoutFinalSeparator(std::u16string path) {
    while (path.size() > 3 && path.back() == u'\\') {
        path.pop_back();
    }
    return path;
}

bool SweepsEverything(const FileKey& key) {
    return key.flag != FileKeyFlag::None ||
           std::any_of(key.masks.begin(), key.masks.end(),
                       [](const std::u16string& mask) { return FileMask(mask).MatchesEveryName(); });
}

bool NamesProtectedFolder(const std::u16string& path, const std::vector<std::u16string>& protectedFolders) {
    const std::u16string folder = WithoutFinalSeparator(path);
    return std::any_of(protectedFolders.begin(), protectedFolders.end(), [&](const std::u16string& kept) {
        return EqualsIgnoringCase(folder, WithoutFinalSeparator(kept));
    });
}

} // namespace

std::vector<Finding> GuardFindings(const Library& library, FolderSource& folders,
                                   const std::vector<std::u16string>& protectedFolders) {
    std::vector<Finding> findings;
    for (const Entry& entry : library.entries) {
        for (const FileKey& key : entry.fileKeys) {
            const DeletionScope scope = key.flag == FileKeyFlag::None ? DeletionScope::FilesIn : DeletionScope::FilesInTree;
            for (const std::u16string& path : ExpandVariables(key.path, folders).paths) {
                if (!DeletionGuard::Admit(path, scope) ||
                    (SweepsEverything(key) && NamesProtectedFolder(path, protectedFolders))) {
                    findings.push_back({entry.name, Widen(key.label), key.line, Problem::PathRefused, path});
                }
            }
        }
        for (const RegKey& key : entry.regKeys) {
            if (!RegistryGuard::Admit({key.key, key.valueName})) {
                std::u16string target = ShortRootName(key.key.root);
                target += key.key.keyPath.empty() ? u"" : u"\\" + key.key.keyPath;
                if (key.valueName) {
                    target += u"|" + *key.valueName;
                }
                findings.push_back({entry.name, Widen(key.label), key.line, Problem::RegistryRefused, target});
            }
        }
    }
    return findings;
}

} // namespace zc::winapp2
