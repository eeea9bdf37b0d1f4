// update-winapp2: the menu command "更新 Winapp2 规则库" with the address the
// program was built with; with --bundled the page's "使用随附的 Winapp2 规则库".
#include "cleaner/library/winapp2_update.h"
#include "console/command_handlers.h"
#include "console/console_interface.h"

namespace zc {

ExitCode UpdateWinapp2Library(const CommandContext& context) {
    ConsoleInterface ui(context.out);
    const bool replaced = context.HasOption(kBundledOption)
                              ? ImportBundledWinapp2(context.core, ui)
                              : UpdateWinapp2(context.core, ui, context.winapp2Url);
    if (!replaced) {
        return ExitCode::kDoneWithProblems;
    }
    PrintApplyingEntries(context, ui);
    return ExitCode::kDone;
}

} // namespace zc
