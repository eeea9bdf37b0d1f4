/*
 * Builds, reads and edits the sealed registration lists through CleanerCore. Each rule name is
 * wrapped as "&&name&&" on its own CR LF line. Cancelling overwrites the wrapped name in place
 * with "####", so the lines after it keep their order. ListedRuleNames turns the text back into
 * names.
 */
#include "cleaner/store/registration_list.h"

#include "cleaner/store/store_paths.h"
#include "common/gbk_text.h"
#include "platform/file_system.h"

namespace zc {

std::string RegistrationLine(const std::string& name) {
    return "&&" + name + "&&";
}

std::string NameOfRegistrationLine(const std::string& line) {
    return TextBetween(line, "&&", "&&");
}

std::vector<std::string> ListedRuleNames(const std::string& registrationText) {
    std::vector<std::string> names;
    // Appending always writes CR LF before the new line, so a list started empty reads
    // "\r\n&&A&&". Its first, empty piece is skipped below, along with every "####" line.
    for (const std::string& line : SplitText(registrationText, "\r\n")) {
        if (!line.empty() && line != "####") {
            names.push_back(NameOfRegistrationLine(line));
        }
    }
    return names;
}

void AppendRegistration(const CleanerCore& core, const std::string& relativePath, const std::string& name) {
    const std::string path = core.PathOf(relativePath);
    if (!FileExists(path)) {
        core.WriteSealedText("", path);
    }
    if (const std::optional<std::string> text = core.TryReadSealedText(path)) {
        core.WriteSealedText(*text + "\r\n" + RegistrationLine(name), path);
    }
}

bool CancelRegistration(const CleanerCore& core, const std::string& name) {
    const std::string path = core.PathOf(paths::kConfigList);
    const std::string text = core.ReadSealedText(path);
    const std::string line = RegistrationLine(name);
    // Matching the wrapped form keeps "Ab" from hitting "&&Abc&&". Every occurrence of the exact
    // line is replaced, not only the first.
    if (FindText(text, line) == std::string::npos) {
        return false;
    }
    core.WriteSealedText(ReplaceAllText(text, line, "####"), path);
    return true;
}

} // namespace zc
