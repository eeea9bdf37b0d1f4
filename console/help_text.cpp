/*
 * Prints the general help and each command's help from the command table, so a command's text
 * lives only in its row. The overview gives every summary in table order, then the global options
 * and the exit codes. A command's help gives its usage line, summary, description and own options,
 * followed by the global options. ShowHelp and ShowVersion are themselves handlers listed in the
 * table.
 */
#include "console/help_text.h"

#include "console/command_handlers.h"
#include "version.h"

#include <algorithm>

namespace zc {
namespace {

const CommandOption kGlobalOptions[] = {
    {kUtf8Option, false, "", "输出被重定向到文件或管道时使用 UTF-8 编码（默认为 GBK）"},
    {kHelpOption, false, "", "显示命令的帮助"},
};

constexpr const char* kExitCodes = "退出代码：\r\n"
                                   "  0  完成\r\n"
                                   "  1  完成，但有文件未能删除、规则名称不存在、脚本有错误或输出未能写完\r\n"
                                   "  2  用法错误（analyze 和 run 的规则名称不存在也是），或规则包被拒绝\r\n"
                                   "  3  Zephon Cleaner 或另一个 zc 正在使用此程序文件夹\r\n"
                                   "  4  程序文件夹的路径中有 GBK 无法表示的字符";

// Pads to the width but always leaves at least two spaces after the text. A 14-byte name at width
// 18 becomes 18 bytes, while a 17-byte name becomes 19 bytes. Width is counted in bytes, not in
// columns.
std::string Padded(std::string text, size_t width) {
    text.resize(std::max(width, text.size() + 2), ' ');
    return text;
}

void PrintOption(ConsoleOutput& out, const CommandOption& option) {
    // The space goes in only for options that take a value, because flag options have an empty
    // valueName.
    const std::string name = std::string(option.name) + (option.takesValue ? " " : "") + option.valueName;
    out.Line("  " + Padded(name, 18) + option.description);
}

void PrintGlobalOptions(ConsoleOutput& out) {
    for (const CommandOption& option : kGlobalOptions) {
        PrintOption(out, option);
    }
}

} // namespace

void PrintOverview(ConsoleOutput& out) {
    out.Line("zc：在命令行中管理本文件夹中 Zephon Cleaner 的规则库。");
    out.Line("用法：zc 命令 [参数...] [--utf8]");
    out.Line("");
    out.Line("命令：");
    for (const Command& command : Commands()) {
        out.Line("  " + Padded(command.name, 18) + command.summary);
    }
    out.Line("");
    out.Line("选项：");
    PrintGlobalOptions(out);
    out.Line("");
    out.Line(kExitCodes);
    out.Line("");
    out.Line("用 zc help 命令 或 zc 命令 --help 查看命令的用法。");
}

void PrintCommandHelp(ConsoleOutput& out, const Command& command) {
    out.Line("用法：" + UsageOf(command));
    out.Line("");
    out.Line(std::string(command.summary) + "。");
    out.Line(command.description);
    out.Line("");
    out.Line("选项：");
    for (const CommandOption& option : command.options) {
        PrintOption(out, option);
    }
    PrintGlobalOptions(out);
}

// With no name the hint points to the command list; with a name it points to that command's help.
std::string HelpHint(const char* commandName) {
    return commandName == nullptr ? "请用 zc help 查看所有命令。"
                                  : std::string("请用 zc help ") + commandName + " 查看用法。";
}

ExitCode ShowVersion(const CommandContext& context) {
    context.out.Line("Zephon Cleaner " ZC_VERSION_TEXT);
    return ExitCode::kDone;
}

ExitCode ShowHelp(const CommandContext& context) {
    if (context.line.operands.empty()) {
        PrintOverview(context.out);
        return ExitCode::kDone;
    }
    const Command* command = FindCommand(context.line.operands.front());
    if (command == nullptr) {
        context.out.ErrorLine("未知的命令：" + context.line.operands.front());
        // Called without a name because the command given is unknown, so the hint points to the
        // full list.
        context.out.ErrorLine(HelpHint());
        return ExitCode::kRefused;
    }
    PrintCommandHelp(context.out, *command);
    return ExitCode::kDone;
}

} // namespace zc
