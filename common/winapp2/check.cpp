/*
 * Builds the full list of findings for a library the reader has already parsed. It starts from the
 * reader's own findings and adds an UnknownVariable finding for each DetectFile, FileKey and file
 * or path ExcludeKey whose path uses a variable the FolderSource cannot expand. It then orders
 * everything by line. A TooLarge library yields only one whole-file finding. A NotWinapp2 library
 * gets its whole-file finding put first, ahead of the sorted ones.
 */
#include "common/winapp2/check.h"

#include <algorithm>

namespace zc::winapp2 {
namespace {

// Adds at most one finding per path, naming the unknown variable the expansion reports.
void CheckVariables(const Entry& entry, const std::string& label, int line, const std::u16string& path,
                    FolderSource& folders, std::vector<Finding>& findings) {
    const Expansion expansion = ExpandVariables(path, folders);
    if (!expansion.unknownVariable.empty()) {
        // The label is widened one char at a time, which keeps an ASCII label as written.
        findings.push_back({entry.name, std::u16string(label.begin(), label.end()), line,
                            Problem::UnknownVariable, expansion.unknownVariable});
    }
}

} // namespace

std::vector<Finding> CheckWinapp2(const Library& library, FolderSource& folders) {
    if (library.status == ReadStatus::TooLarge) {
        return {{u"", u"", 0, Problem::TooLarge, {}}};
    }
    std::vector<Finding> findings = library.findings;
    for (const Entry& entry : library.entries) {
        for (const FileDetect& detect : entry.detectFiles) {
            CheckVariables(entry, detect.label, detect.line, detect.path, folders, findings);
        }
        for (const FileKey& key : entry.fileKeys) {
            CheckVariables(entry, key.label, key.line, key.path, folders, findings);
        }
        for (const ExcludeKey& key : entry.excludeKeys) {
            // A registry exclusion has no folder that could hold a variable.
            if (key.kind != ExcludeKind::Registry) {
                CheckVariables(entry, key.label, key.line, key.folder, folders, findings);
            }
        }
    }
    // A stable sort keeps the reader's order among findings on the same line.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    if (library.status == ReadStatus::NotWinapp2) {
        findings.insert(findings.begin(), {u"", u"", 0, Problem::NotWinapp2, {}});
    }
    return findings;
}

} // namespace zc::winapp2
