/*
 * Builds the console's command table once, as a function-local static, and hands it out by
 * reference, so the pointers FindCommand returns stay valid until the program exits. Each row
 * holds the following, in order: name, operand text, summary, longer help, options, the least and
 * most operand counts (-1 for any number), whether the command holds the program folder, and the
 * handler. The help printer lists the rows in table order. UsageOf builds a row's usage line from
 * its name, operands and options. CommandContext::Option reads one option's value from the parsed
 * command line.
 */
#include "console/command_handlers.h"
#include "console/commands.h"
#include "console/password_prompt.h"

#include <algorithm>

namespace zc {

namespace {

// The whole description of disable. The same sentence also opens enable's description, written out
// there as a literal.
constexpr const char* kExactNames = "规则名称须与加入时完全相同（区分大小写）。";
// Shared by import and check. It takes a value, so UsageOf and the help print it as the option
// name followed by its value name.
const CommandOption kPassword{kPasswordOption, true, "密码", "加密规则的载入密码"};
// Shared by analyze and run, where it selects files. The quarantine row declares its own
// --older-than, with a different text, because there the age applies to whole cleanups.
const CommandOption kOlderThan{"--older-than", true, "天数",
                               "只清理最后写入早于这么多天的文件（0 为全部）；不加时按“清理”页的选择"};

} // namespace

// Operand bounds are checked against these columns: import and check take exactly one operand (1,
// 1), list takes none (0, 0), and enable takes one or more (1, -1). Rows whose changesFolder is
// false, such as restore, check and help, do not hold the program folder.
const std::vector<Command>& Commands() {
    // clang-format off
    static const std::vector<Command> commands = {
        {"list", "",
         "按加入顺序列出所有规则及其开关、类型、作者、版本和适用程序",
         "每条规则一行：开关（开或关）、类型，以及规则列表中的“[作者][版本]规则名称 适用于：应用程序”。",
         {{"--json", false, "", "输出一个 JSON 文档（非 ASCII 字符以 \\u 转义），供监控程序读取"}},
         0, 0, false, ListRules},
        {"import", "文件.zcp|Winapp2.ini",
         "从规则包加入一条规则，或加入（更新）Winapp2 规则库",
         "与主窗口的“加入规则”相同的检查与拒绝；各条提示写到控制台。\r\n"
         "以 .ini 结尾的文件作为 Winapp2 规则库加入，取代已有的规则库，保留仍在其中的规则的开关。\r\n"
         "加密的规则需要载入密码：用 --password 提供，否则在控制台中询问（输入不显示）。",
         {kPassword},
         1, 1, true, ImportRulePackage},
        {"update-winapp2", "",
         "从网上下载最新的 Winapp2 规则库并取代已有的规则库",
         "与主窗口的“更新 Winapp2 规则库”相同：从固定的地址下载，像加入文件一样检查，\r\n"
         "只在检查通过时取代已有的规则库，保留仍在其中的规则的开关。\r\n"
         "下载失败（连接不上、中断、空文件、超过 16 MiB、服务器回答错误）或检查未通过时不作任何更改，退出代码为 1。\r\n"
         "加 --bundled 时不下载，而是与“使用随附的 Winapp2 规则库”相同：加入程序文件夹中随附的 Winapp2.ini，\r\n"
         "不开启任何规则；程序文件夹中没有该文件时不作任何更改，退出代码为 1。",
         {{kBundledOption, false, "", "使用程序文件夹中随附的 Winapp2 规则库（Winapp2.ini），不下载"}},
         0, 0, true, UpdateWinapp2Library},
        {"enable", "规则名称...", "开启规则（执行清理时运行它们）",
         "规则名称须与加入时完全相同（区分大小写）。\r\n"
         "带警告的 Winapp2 规则只在加 --accept-warning 时开启；否则列出警告，退出代码为 1，不作任何更改。",
         {{kAcceptWarningOption, false, "", "已了解所开启规则的警告"}},
         1, -1, true, EnableRules},
        {"disable", "规则名称...", "关闭规则", kExactNames, {}, 1, -1, true, DisableRules},
        {"delete", "规则名称...",
         "删除规则",
         "与主窗口的“删除规则”相同：取消登记，删除规则文件夹及其配置。\r\n"
         "名称“Winapp2 规则库”删除整个 Winapp2 规则库。",
         {},
         1, -1, true, DeleteRules},
        {"analyze", "[规则名称...]",
         "分析清理：列出每条规则将删除的文件数与大小，不删除任何文件",
         "与“清理”页的“分析”相同。不带规则名称时分析所有已开启的规则；带名称时只分析这些规则（不论开关）。",
         {{"--details", false, "", "列出将删除的每个文件（规则、路径、大小）"},
          {"--json", false, "", "输出一个 JSON 文档"},
          kOlderThan},
         0, -1, true, AnalyseRules},
        {"run", "[规则名称...]",
         "执行清理，输出清理通知与释放的空间",
         "与“清理”页的“执行应用清理”相同，并在 Bin\\Log 中留下同样的清理记录。\r\n"
         "不带规则名称时执行所有已开启的规则；带名称时只执行这些规则（不论开关）。\r\n"
         "程序正在运行的规则会被跳过，除非加 --force。\r\n"
         "Ctrl+C 在下一个文件或脚本行之前停止清理。有文件未能删除、脚本错误、拒绝删除、跳过或停止时退出代码为 1；\r\n"
         "有不存在的规则名称时什么也不执行，退出代码为 2。\r\n"
         "--machine-wide 只清理系统项目（以管理员身份运行时）：不触及任何用户配置文件夹，注册表只清理 HKLM 和 HKU\\.DEFAULT。",
         {{"--force", false, "", "也清理程序正在运行的规则"},
          {"--json", false, "", "输出一个 JSON 文档，含每个已删除的文件"},
          {"--machine-wide", false, "", "只清理系统项目，不触及任何用户的文件和 HKCU"},
          {"--request", true, "文件", "与 --machine-wide 一起：只清理请求文件所列的项目，清理通知另存为 文件.pane"},
          kOlderThan},
         0, -1, true, RunRules},
        {"restore", "list | 清理名称 [路径...]",
         "列出隔离区中可恢复的清理，或恢复一次清理的文件",
         "“可恢复”的清理把文件移入其所在磁盘的隔离区。restore list 列出各次清理（名称与 Bin\\Log 中的记录相同）；\r\n"
         "restore 清理名称 恢复该次清理的全部文件，其后加路径时只恢复这些文件。\r\n"
         "原位置已被占用时恢复为“名称 (1).扩展名”，从不覆盖；缺少的文件夹会重建。有文件无法恢复时退出代码为 1。",
         {{"--details", false, "", "list 时也列出每个文件（路径、字节）"}},
         1, -1, false, RestoreFromQuarantine},
        {"quarantine", "purge",
         "释放隔离区中的文件",
         "不带选项时释放全部；带 --older-than 时只释放早于该天数的清理。",
         {{"--older-than", true, "天数", "只释放早于这么多天的清理"}},
         1, 1, false, PurgeQuarantineCommand},
        {"keep", "list | add 条目... | remove 条目...",
         "列出或编辑保留列表：任何规则都不会删除其中的文件、文件夹和注册表项",
         "与“常规”>“保留列表...”相同。条目可以是文件夹（其下的一切都保留）、带掩码的文件夹\r\n"
         "（D:\\Work\\*.log;*.tmp，其下各层也算）、单个文件，或注册表项（HKCU\\Software\\...，连同其下的一切）。\r\n"
         "可以使用环境变量与 %%USER%%。相对路径等无效的条目不加入，退出代码为 2；\r\n"
         "remove 须写出与列表中相同的条目（不区分大小写）。",
         {},
         1, -1, true, KeepListCommand},
        {"cookies", "list | keep list | keep add 网站... | keep remove 网站... | keep import 文件",
         "列出有 Cookie 的网站，或编辑 Cookie 保留列表：其中的网站清理浏览器时保留 Cookie",
         "cookies list 只读地打开本机各浏览器配置文件的 Cookie 数据库，按网站列出 Cookie 的条数，\r\n"
         "保留列表中的网站标有“（保留）”；浏览器正在运行时列出其数据库文件中已写入的部分。\r\n"
         "保留网站 google.com 也保留其下的 mail.google.com 等；www. 与 https:// 等不必写。\r\n"
         "cookies keep import 从其他清理程序导出的 INI 文件（CookiesToSave=*google.com*|qq.com）加入网站。\r\n"
         "列表以 UTF-8 存于 Bin\\Config\\CookieKeep.txt。不是网站名称的条目不加入，退出代码为 2。",
         {{"--json", false, "", "cookies list 输出一个 JSON 文档"}},
         1, -1, true, CookiesCommand},
        {"check", "文件.zcp|脚本.txt|Winapp2.ini",
         "检查规则包或脚本文件中的规则脚本，或 Winapp2 规则库",
         "与 ZC-RulesMaker 的“检查”相同，逐行列出错误与警告。有错误时退出代码为 1。\r\n"
         "Winapp2 规则库逐条检查（编号、未知或格式错误的键、未知变量、重名，以及本程序会拒绝的路径和注册表项），\r\n"
         "每处问题一行，写明规则名称与键；有问题时退出代码为 1。\r\n"
         "加密的规则包需要载入密码：用 --password 提供，否则在控制台中询问。",
         {kPassword},
         1, 1, false, CheckRuleFile},
        {"help", "[命令]", "显示帮助", "不带命令时列出所有命令。", {}, 0, 1, false, ShowHelp},
        {kVersionCommand, "", "显示版本号", "与程序文件属性中的版本相同。", {}, 0, 0, false, ShowVersion},
    };
    // clang-format on
    return commands;
}

// Copies the value stored for the option in line.options, or returns nullopt when the option was
// not given. HasOption answers presence alone, which is all that flag options such as --json need.
std::optional<std::string> CommandContext::Option(const char* name) const {
    const auto found = line.options.find(name);
    return found == line.options.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Linear search with an exact, case-sensitive comparison, so "List" finds nothing and the result
// is nullptr.
const Command* FindCommand(const std::string& name) {
    const auto& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&name](const Command& command) { return name == command.name; });
    // The returned pointer refers into the static table, so callers never own or free it.
    return found == commands.end() ? nullptr : &*found;
}

// For the import row this gives "zc import 文件.zcp|Winapp2.ini [--password 密码]". A flag option such
// as --json is shown as "[--json]".
std::string UsageOf(const Command& command) {
    std::string usage = std::string("zc ") + command.name;
    // Rows with no operands have an empty string here, so list yields "zc list [--json]" with no
    // doubled space.
    if (*command.operands != '\0') {
        usage += std::string(" ") + command.operands;
    }
    for (const CommandOption& option : command.options) {
        usage += std::string(" [") + option.name +
                 (option.takesValue ? std::string(" ") + option.valueName : "") + "]";
    }
    return usage;
}

} // namespace zc
