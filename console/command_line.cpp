/*
 * Turns the process's UTF-16 command line into GBK texts, sorts them into a command, options and
 * operands, and resolves paths against the current folder. ParseCommandLine walks the texts once
 * and gets command options from optionsOf only once the command has been seen, so a command's own
 * options must follow it. Only the first fault is kept.
 */
#include "console/command_line.h"

#include "platform/gbk.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

namespace zc {
namespace {

bool IsOption(const std::string& argument) {
    return argument.size() > 2 && argument.compare(0, 2, "--") == 0;
}

const CommandOption* FindOption(const std::vector<CommandOption>& options, const std::string& name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&name](const CommandOption& o) { return name == o.name; });
    return found == options.end() ? nullptr : &*found;
}

} // namespace

std::vector<std::wstring> ReadCommandLine() {
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    if (split != nullptr) {
        // std::min skips the program name when there is one and gives an empty list when the count
        // is zero.
        arguments.assign(split + std::min(count, 1), split + count);
        LocalFree(split);
    }
    return arguments;
}

CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments, OptionsOf optionsOf) {
    CommandLine line;
    const auto fail = [&line](const std::string& error) {
        if (line.error.empty()) {
            line.error = error;
        }
    };
    std::vector<std::string> texts;
    for (const std::wstring& argument : arguments) {
        texts.push_back(ToGbk(argument));
        // Converting back to UTF-16 shows whether GBK lost a character. The changed text is still
        // stored, but the line gets an error that gives the argument's position, counted from 1.
        if (ToWide(texts.back()) != argument) {
            fail("第" + std::to_string(texts.size()) + "个参数含有GBK编码无法表示的字符");
        }
    }
    // Read once, in order: an option's value is never taken for an option.
    // A fault does not end the reading, so that a later --utf8 still shapes
    // the message about it.
    std::vector<CommandOption> options;
    bool onlyOperands = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        if (!onlyOperands && text == "--") {
            onlyOperands = true;
        } else if (onlyOperands || !IsOption(text) || (line.command.empty() && text == kVersionCommand)) {
            if (line.command.empty()) {
                line.command = text;
                options = optionsOf(text);
            } else {
                line.operands.push_back(text);
            }
        } else if (text == kHelpOption) {
            line.help = true;
        } else if (text == kUtf8Option) {
            line.utf8 = true;
        } else if (const CommandOption* option = FindOption(options, text)) {
            if (!option->takesValue) {
                line.options[text] = "";
            } else if (i + 1 < texts.size()) {
                // The next text is taken as the value even when it starts with "--", so
                // "--password --x" sets the value to "--x".
                line.options[text] = texts[++i];
            } else {
                fail("选项" + text + "后面缺少" + option->valueName);
            }
        } else {
            fail("未知的选项：" + text);
        }
    }
    return line;
}

std::string FullPathOf(const std::string& path) {
    const std::wstring wide = ToWide(path);
    // A call with no buffer returns the size needed, terminating null included; if the call fails,
    // the path is returned unchanged.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    // On success the length excludes the null and so is below size. Any other length empties the
    // result, and the input path is returned.
    full.resize(length < size ? length : 0);
    return full.empty() ? path : ToGbk(full);
}

} // namespace zc
