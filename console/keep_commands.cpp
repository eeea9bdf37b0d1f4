// keep: the user's keep list, listed and edited as "常规" > "保留列表..." does.
#include "cleaner/store/keep_list_file.h"
#include "console/command_handlers.h"
#include "platform/gbk.h"

namespace zc {
namespace {

constexpr const char* kUsage = "用法：zc keep list | zc keep add 条目... | zc keep remove 条目...";

ExitCode ListEntries(const CommandContext& context) {
    bool readFailed = false;
    const std::vector<std::u16string> entries = ReadKeepListFile(context.core, readFailed);
    if (readFailed) {
        context.out.ErrorLine("无法读取保留列表。");
        return ExitCode::kDoneWithProblems;
    }
    if (entries.empty()) {
        context.out.Line("保留列表是空的。");
    }
    for (const std::u16string& entry : entries) {
        context.out.Line(ToGbk(entry));
    }
    return ExitCode::kDone;
}

// The worse of two outcomes.
ExitCode Worse(ExitCode a, ExitCode b) {
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

ExitCode AddEntries(const CommandContext& context) {
    ExitCode code = ExitCode::kDone;
    for (std::size_t i = 1; i < context.line.operands.size(); ++i) {
        const std::string& text = context.line.operands[i];
        KeepProblem problem = KeepProblem::None;
        switch (AddToKeepList(context.core, ToUtf16(text), problem)) {
        case KeepChange::Done:
            context.out.Line("已加入保留列表：" + text);
            break;
        case KeepChange::Present:
            context.out.Line("保留列表中已有：" + text);
            break;
        case KeepChange::Refused:
            context.out.ErrorLine("未加入“" + text + "”：" + KeepProblemText(problem));
            code = Worse(code, ExitCode::kRefused);
            break;
        case KeepChange::WriteFailed:
            context.out.ErrorLine("无法写入保留列表，未加入：" + text);
            code = Worse(code, ExitCode::kDoneWithProblems);
            break;
        }
    }
    return code;
}

ExitCode RemoveEntries(const CommandContext& context) {
    ExitCode code = ExitCode::kDone;
    for (std::size_t i = 1; i < context.line.operands.size(); ++i) {
        const std::string& text = context.line.operands[i];
        switch (RemoveFromKeepList(context.core, ToUtf16(text))) {
        case KeepChange::Done:
            context.out.Line("已从保留列表删除：" + text);
            break;
        case KeepChange::Present:
        case KeepChange::Refused:
            context.out.ErrorLine("保留列表中没有“" + text + "”。用 zc keep list 列出保留列表。");
            code = Worse(code, ExitCode::kDoneWithProblems);
            break;
        case KeepChange::WriteFailed:
            context.out.ErrorLine("无法写入保留列表，未删除：" + text);
            code = Worse(code, ExitCode::kDoneWithProblems);
            break;
        }
    }
    return code;
}

} // namespace

ExitCode KeepListCommand(const CommandContext& context) {
    const std::string& verb = context.line.operands[0];
    const std::size_t entries = context.line.operands.size() - 1;
    if (verb == "list" && entries == 0) {
        return ListEntries(context);
    }
    if ((verb == "add" || verb == "remove") && entries > 0) {
        return verb == "add" ? AddEntries(context) : RemoveEntries(context);
    }
    context.out.ErrorLine(kUsage);
    return ExitCode::kRefused;
}

} // namespace zc
