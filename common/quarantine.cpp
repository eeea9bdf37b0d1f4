/*
 * Gives each file taken a per-volume number, finds its folder of a hundred and moves the file
 * there while its manifest line is written; the manifest line format is built and parsed here too.
 * Take relies on the QuarantineFolders it is given for folders, manifests and refusals, and itself
 * keeps only the next number of each volume.
 */
#include "common/quarantine.h"

#include "common/utf8_text.h"

#include <cstdlib>
#include <vector>

namespace zc {
namespace {

// Splits at every tab with no limit: "a\t\tb" gives three fields with an empty one in the middle,
// and a line without tabs gives one field.
std::vector<std::string> TabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::optional<std::uint64_t> Number(const std::string& text) {
    // Only plain decimal digits, at most twenty of them, pass; a sign, a space or an empty field
    // rejects the line.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::strtoull(text.c_str(), nullptr, 10);
}

constexpr std::uint64_t kFilesPerFolder = 100;

FileName AsciiName(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    return FileName(digits.begin(), digits.end());
}

} // namespace

std::string ManifestLine(const QuarantinedFile& file) {
    return Utf16ToUtf8(file.stored) + '\t' + std::to_string(file.size) + '\t' +
           std::to_string(file.times.created) + '\t' + std::to_string(file.times.written) + '\t' +
           Utf16ToUtf8(file.original) + '\n';
}

std::optional<QuarantinedFile> ParseManifestLine(const std::string& line) {
    // The final newline is required here and then dropped before the split.
    if (line.empty() || line.back() != '\n') {
        return std::nullopt;
    }
    const std::vector<std::string> fields = TabFields(line.substr(0, line.size() - 1));
    if (fields.size() != 5 || fields[0].empty() || fields[4].empty()) {
        return std::nullopt;
    }
    const auto size = Number(fields[1]);
    const auto created = Number(fields[2]);
    const auto written = Number(fields[3]);
    bool wellFormed = true;
    // Both conversions share one flag, so bad UTF-8 in either path rejects the line.
    QuarantinedFile file{Utf8ToUtf16(fields[0], wellFormed), 0, {}, Utf8ToUtf16(fields[4], wellFormed)};
    if (!size || !created || !written || !wellFormed) {
        return std::nullopt;
    }
    file.size = *size;
    file.times = {*created, *written};
    return file;
}

QuarantineOutcome Quarantine::Take(FileTree& tree, const FoundFile& file) {
    const std::uint64_t volume = file.identity.volume;
    const FileName original = FullPathOf(file);
    // A number is never used twice, even when its file stayed: its line
    // may be in the manifest already.
    const std::uint64_t number = nextNumber_[volume]++;
    // Number 257 goes into folder "2" under the name "257" and is stored as "2\257".
    const FileName folderName = AsciiName(number / kFilesPerFolder);
    const FileTree::Handle folder = folders_.FolderFor(volume, original, folderName);
    if (folder == 0) {
        // No folder was made, so no manifest line can hold this number, and it is given back for
        // the next file.
        --nextNumber_[volume];
        return folders_.Refused(volume) ? QuarantineOutcome::Refused : QuarantineOutcome::NoQuarantine;
    }
    const FileName name = AsciiName(number);
    const FileName stored = folderName + u'\\' + name;
    const bool moved = MoveFoundFile(tree, file, folder, name, [&](const FileTimes& times) {
        return folders_.AddToManifest(volume, ManifestLine({stored, file.size, times, original}));
    });
    return moved ? QuarantineOutcome::Moved : QuarantineOutcome::Stayed;
}

} // namespace zc
