/*
 * Builds, writes and reads the list of items an elevated run should delete. MachineWideRequestOf
 * goes through the report rule by rule. It gathers the unremoved files that needed administrator
 * rights and lie outside every profile folder, and the registry items under machine-wide keys.
 * MachineWideRequestText writes them as marked lines under a format line, and
 * ReadMachineWideRequest parses that text back, rejecting it at any line it does not know.
 */
#include "cleaner/run/machine_wide_request.h"

#include "cleaner/engine/registry_deletion.h"
#include "common/folded_names.h"
#include "common/gbk_text.h"
#include "platform/gbk.h"

#include <algorithm>

namespace zc {
namespace {

constexpr char kFirstLine[] = "ZC-MACHINE-WIDE 1";
constexpr char kRuleMark[] = "[规则]";
constexpr char kFileMark[] = "[文件]";
constexpr char kRegistryMark[] = "[注册表]";

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Both sides are case-folded; appending "\\" stops a profile "C:\Users\A" from matching
// "C:\Users\AB" while still matching the folder itself and all below it.
bool InsideAny(const std::string& path, const std::vector<std::string>& foldedFolders) {
    const std::string folded = FoldCase(path);
    return std::any_of(foldedFolders.begin(), foldedFolders.end(), [&folded](const std::string& folder) {
        return folded == folder || StartsWith(folded, folder + "\\");
    });
}

// Only the key before '|' is parsed, so "HKLM\Software\A|Value" is judged by "HKLM\Software\A"; a
// key that does not parse is not machine-wide.
bool IsMachineWideItem(const std::string& text) {
    const std::optional<winapp2::RegistryPath> key =
        winapp2::ParseRegistryPath(ToUtf16(text.substr(0, text.find('|'))));
    return key && IsMachineWideKey(*key);
}

// A rule gets an entry only with its first item, and later items of the same rule append to it,
// since each rule's items are gathered one after another.
MachineWideRule& RuleNamed(MachineWideRequest& request, const std::string& name) {
    if (request.empty() || request.back().name != name) {
        request.push_back({name, {}, {}});
    }
    return request.back();
}

} // namespace

MachineWideRequest MachineWideRequestOf(const CleanupReport& report,
                                        const std::vector<std::u16string>& profiles) {
    std::vector<std::string> folded;
    for (const std::u16string& profile : profiles) {
        folded.push_back(FoldCase(ToGbk(profile)));
    }
    MachineWideRequest request;
    // Rules keep the report's order; within a rule, files come before registry items, and rules
    // with no such item are left out.
    for (std::size_t rule = 0; rule < report.rules.size(); ++rule) {
        for (const UnremovedFile& file : report.unremoved) {
            if (file.rule == rule && file.problem.failure == RemovalFailure::NeedsAdmin &&
                !InsideAny(file.path, folded)) {
                RuleNamed(request, report.rules[rule].name).files.push_back(file.path);
            }
        }
        for (const RemovedRegistryItem& item : report.registryNeedingAdmin) {
            if (item.rule == rule && IsMachineWideItem(item.text)) {
                RuleNamed(request, report.rules[rule].name).registry.push_back(item.text);
            }
        }
    }
    return request;
}

std::string MachineWideRequestText(const MachineWideRequest& request) {
    std::string text = std::string(kFirstLine) + "\r\n";
    for (const MachineWideRule& rule : request) {
        text += kRuleMark + rule.name + "\r\n";
        for (const std::string& file : rule.files) {
            text += kFileMark + file + "\r\n";
        }
        for (const std::string& item : rule.registry) {
            text += kRegistryMark + item + "\r\n";
        }
    }
    return text;
}

std::optional<MachineWideRequest> ReadMachineWideRequest(const std::string& text) {
    std::vector<std::string> lines = SplitText(text, "\r\n");
    if (lines.empty() || lines.front() != kFirstLine) {
        return std::nullopt;
    }
    MachineWideRequest request;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        // A rule line needs a name after its mark, and a bare mark rejects the text; sizeof minus
        // 1 drops the array's terminating zero to give the mark's length.
        if (StartsWith(line, kRuleMark) && line.size() > sizeof(kRuleMark) - 1) {
            request.push_back({line.substr(sizeof(kRuleMark) - 1), {}, {}});
        } else if (StartsWith(line, kFileMark) && !request.empty()) {
            request.back().files.push_back(line.substr(sizeof(kFileMark) - 1));
        } else if (StartsWith(line, kRegistryMark) && !request.empty()) {
            request.back().registry.push_back(line.substr(sizeof(kRegistryMark) - 1));
        } else if (!line.empty()) {
            return std::nullopt;
        }
    }
    return request;
}

} // namespace zc
