/*
 * Reads a script line the same way for the interpreter and the rule check. Commands are told apart
 * by an exact, case-sensitive prefix that includes the blank. Arguments are cut at blanks, with
 * "##" standing for a blank inside a field.
 */
#include "cleaner/script/script_line.h"

#include "common/gbk_text.h"

#include <algorithm>

namespace zc {
namespace {

bool StartsWith(const std::string& line, const char* keyword) {
    // A keyword longer than the line compares only the bytes that are there and does not match, so
    // "RMF" alone is Unrecognised.
    return line.compare(0, std::char_traits<char>::length(keyword), keyword) == 0;
}

} // namespace

std::vector<std::string> ScriptLines(const std::string& script) {
    return SplitText(script, "\r\n");
}

LineCommand ClassifyLine(const std::string& line) {
    if (line.empty() || StartsWith(line, "//")) {
        return LineCommand::Nothing;
    }
    if (StartsWith(line, "RMF ")) {
        return LineCommand::RemoveFile;
    }
    if (StartsWith(line, "RMR ")) {
        return LineCommand::RemoveTree;
    }
    if (StartsWith(line, "GETREG ")) {
        return LineCommand::ReadRegistry;
    }
    if (StartsWith(line, "ECHO ")) {
        return LineCommand::Echo;
    }
    if (StartsWith(line, "RML ")) {
        return LineCommand::RemoveMatching;
    }
    return LineCommand::Unrecognised;
}

std::string DoubleHashToSpace(const std::string& text) {
    return ReplaceAllText(text, "##", " ", 99999);
}

std::string PathArgument(const std::string& line) {
    // Converting before cutting cannot shift the cut, because no keyword holds a '#'; the first
    // four bytes are still "RMF " or "RMR ".
    return DoubleHashToSpace(line).substr(4);
}

std::string TreePath(const std::string& path) {
    // An all-blank path gives npos, which min turns into the size, so the result is "".
    return path.substr(std::min(path.find_first_not_of(' '), path.size()));
}

std::optional<LineFields> ReadLineFields(const std::string& line) {
    const std::vector<std::string> fields = SplitText(line, " ", 4);
    if (fields.size() < 4) {
        return std::nullopt;
    }
    // The four fields and their three blanks, and at most one blank after them.
    const std::size_t read = fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + 3;
    return LineFields{fields[1], fields[2], fields[3], line.size() > read + 1};
}

} // namespace zc
