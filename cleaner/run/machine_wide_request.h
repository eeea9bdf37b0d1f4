#pragma once
// What a standard account's run leaves to an elevated one: for each rule, the
// files and registry items that needed administrator rights and lie outside
// every user profile (in the registry: under HKLM or HKU\.DEFAULT). The
// window writes it as a file for the elevated zc.exe, which deletes exactly
// these, each through the same guards again; it never expands a user's folder
// itself.
#include "cleaner/engine/cleanup_report.h"

#include <optional>
#include <string>
#include <vector>

namespace zc {

struct MachineWideRule {
    std::string name;
    std::vector<std::string> files;    // full paths
    std::vector<std::string> registry; // "HKLM\Software\A" or "HKLM\Software\A|Value"
};

using MachineWideRequest = std::vector<MachineWideRule>;

// The rules of the report with such items; profiles: every user profile's folder.
MachineWideRequest MachineWideRequestOf(const CleanupReport& report,
                                        const std::vector<std::u16string>& profiles);

// GBK text, a line for each rule, file and item under a first line that names the format.
std::string MachineWideRequestText(const MachineWideRequest& request);
// Nothing when the text is not such a request.
std::optional<MachineWideRequest> ReadMachineWideRequest(const std::string& text);

} // namespace zc
