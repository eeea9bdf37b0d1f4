/*
 * Expands a script line's variables in two passes: every "%%USER%%" first, then the first
 * remaining "%%name%%" reference, replacing every occurrence of that one name.
 */
#include "cleaner/script/variables.h"

#include "common/gbk_text.h"

namespace zc {
namespace {

constexpr std::size_t kMaxReplacements = 99999;
constexpr const char* kUserReference = "%%USER%%";

} // namespace

std::string ExpandVariables(ScriptHost& host, const std::string& line, const std::string& ruleName) {
    return ExpandVariables(
        line, [&host] { return host.UserName(); },
        [&](const std::string& name) { return host.ReadVariable(ruleName, name); });
}

std::string ExpandVariables(const std::string& line, const std::function<std::string()>& userName,
                            const std::function<std::string(const std::string&)>& readVariable) {
    std::string result = line;
    // The user name is asked for only when the line holds the reference.
    if (FindText(line, kUserReference) != std::string::npos) {
        result = ReplaceAllText(line, kUserReference, userName(), kMaxReplacements);
    }
    if (FindText(result, "%%") == std::string::npos) {
        return result;
    }
    // Only one name is looked up: in "%%A%%\%%B%%" the A reference is replaced and "%%B%%" stays
    // as written.
    const std::string name = TextBetween(result, "%%", "%%");
    return ReplaceAllText(result, "%%" + name + "%%", readVariable(name), kMaxReplacements);
}

} // namespace zc
