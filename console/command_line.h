#pragma once
// The console program's command line: read as UTF-16 from Windows, so that
// Chinese names and paths arrive whole from any shell, and taken apart into
// a command, its options and its operands.
#include <map>
#include <string>
#include <vector>

namespace zc {

// The arguments after the program's own name, as Windows splits them.
std::vector<std::wstring> ReadCommandLine();

struct CommandOption {
    const char* name; // "--password"
    bool takesValue;
    const char* valueName;   // shown in the help text, for example "密码"
    const char* description; // one line of the help text
};

struct CommandLine {
    std::string command; // empty when none was given
    std::vector<std::string> operands;
    std::map<std::string, std::string> options; // a flag maps to ""
    bool help = false;                          // --help, anywhere but as a value
    bool utf8 = false;                          // --utf8, anywhere but as a value
    std::string error;                          // why the line is faulty; empty when it is not
};

// The options every command takes.
inline constexpr const char* kHelpOption = "--help";
inline constexpr const char* kUtf8Option = "--utf8";
// A command written as an option, as programs take it: "zc --version".
inline constexpr const char* kVersionCommand = "--version";

// Takes the arguments apart: global options first or anywhere, the command
// name, then its operands and the options that optionsOf(command) names; "--"
// makes every later argument an operand. Program text is GBK, so an argument
// with a character that GBK lacks is refused rather than changed.
using OptionsOf = std::vector<CommandOption> (*)(const std::string& command);
CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments, OptionsOf optionsOf);

// A path as the shell meant it: relative to the current folder.
std::string FullPathOf(const std::string& path);

} // namespace zc
