// restore and quarantine: the runs held in the quarantine, given back or freed.
#include "cleaner/engine/quarantine_folders.h"
#include "cleaner/engine/quarantine_runs.h"
#include "cleaner/engine/size_text.h"
#include "console/command_handlers.h"
#include "platform/gbk.h"

#include <windows.h>

#include <optional>

namespace zc {
namespace {

std::string Shown(const FileName& path) {
    return ToGbk(PlainPath(path));
}

ExitCode ListRuns(const CommandContext& context) {
    const std::vector<QuarantineRun> runs = ListQuarantineRuns(QuarantineVolumes());
    if (runs.empty()) {
        context.out.Line("隔离区中没有可恢复的文件。");
    }
    for (const QuarantineRun& run : runs) {
        context.out.Line(run.name + "  " + LocalTimeText(run.created) + "  " +
                         ToGbk(run.folder.substr(0, 3)) + "  " + FormatCount(run.held.size()) + " 个文件（" +
                         FormatByteSize(run.HeldBytes()) + "）");
        if (context.HasOption("--details")) {
            for (const QuarantinedFile& file : run.held) {
                context.out.Line("    " + Shown(file.original) + "\t" + std::to_string(file.size));
            }
        }
    }
    return ExitCode::kDone;
}

ExitCode RestoreRun(const CommandContext& context) {
    const std::string& name = context.line.operands[0];
    std::vector<FileName> only;
    for (std::size_t i = 1; i < context.line.operands.size(); ++i) {
        const std::wstring path = ToWide(context.line.operands[i]);
        only.push_back(FileName(path.begin(), path.end()));
    }
    bool found = false;
    bool failed = false;
    for (const QuarantineRun& run : ListQuarantineRuns(QuarantineVolumes())) {
        if (run.name != name) {
            continue;
        }
        found = true;
        for (const RestoredFile& file : RestoreFiles(run, only)) {
            const std::string original = Shown(file.original);
            if (file.restoredAs.empty()) {
                context.out.ErrorLine("[ERROR]无法恢复：" + original);
                failed = true;
            } else if (ToGbk(file.restoredAs) != original) {
                context.out.Line("已恢复（原位置已被占用）：" + ToGbk(file.restoredAs));
            } else {
                context.out.Line("已恢复：" + original);
            }
        }
    }
    if (!found) {
        context.out.ErrorLine("隔离区中没有名为“" + name + "”的清理。用 zc restore list 列出可恢复的清理。");
        return ExitCode::kRefused;
    }
    return failed ? ExitCode::kDoneWithProblems : ExitCode::kDone;
}

} // namespace

ExitCode RestoreFromQuarantine(const CommandContext& context) {
    return context.line.operands[0] == "list" && context.line.operands.size() == 1 ? ListRuns(context)
                                                                                   : RestoreRun(context);
}

ExitCode PurgeQuarantineCommand(const CommandContext& context) {
    if (context.line.operands[0] != "purge") {
        context.out.ErrorLine("未知的操作：" + context.line.operands[0] +
                              "。用法：zc quarantine purge [--older-than 天数]");
        return ExitCode::kRefused;
    }
    std::optional<int> days;
    if (const std::optional<std::string> text = context.Option("--older-than")) {
        if (text->empty() || text->size() > 3 || text->find_first_not_of("0123456789") != std::string::npos) {
            context.out.ErrorLine("--older-than 须为天数（0-999）：" + *text);
            return ExitCode::kRefused;
        }
        days = std::stoi(*text);
    }
    const int removed = PurgeQuarantine(ListQuarantineRuns(QuarantineVolumes()), days);
    context.out.Line("已从隔离区释放 " + std::to_string(removed) + " 次清理的文件。");
    return ExitCode::kDone;
}

} // namespace zc
