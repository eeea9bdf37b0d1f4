#pragma once
// How a rule script is read: its lines, the command of each line and the
// fields of its arguments. The interpreter runs what this reads, and the rule
// check judges the same reading, so the two never disagree.
#include <optional>
#include <string>
#include <vector>

namespace zc {

enum class LineCommand {
    Nothing,        // an empty line or a comment ("//" in its first two bytes)
    RemoveFile,     // "RMF path"
    RemoveTree,     // "RMR path"
    ReadRegistry,   // "GETREG variable hive path"
    Echo,           // "ECHO text"
    RemoveMatching, // "RML directory mask True|False"
    Unrecognised,
};

// The script cut at every CR LF; a final CR LF adds no empty last line.
std::vector<std::string> ScriptLines(const std::string& script);

// The command of an expanded line, by its first bytes (keyword with its blank).
LineCommand ClassifyLine(const std::string& line);

// A path field of a script line: every "##" pair becomes a blank, left to right.
std::string DoubleHashToSpace(const std::string& text);

// The path of an RMF or RMR line: all bytes after the keyword, "##" read as a blank.
std::string PathArgument(const std::string& line);

// The tree an RMR line removes: its path without leading blanks.
std::string TreePath(const std::string& path);

// The blank-separated fields of a GETREG or RML line: the keyword and three
// arguments; two blanks in a row make an empty field.
struct LineFields {
    std::string first;
    std::string second;
    std::string third;
    // Text after the third argument, which no command reads.
    bool ignoredRest = false;
};

// Nothing when the line has fewer than three arguments.
std::optional<LineFields> ReadLineFields(const std::string& line);

} // namespace zc
