// import: the menu command "加入规则" with the package or Winapp2 file named
// on the command line and the load password from the option or the console.
#include "cleaner/library/winapp2_catalog.h"
#include "cleaner/library/winapp2_import.h"
#include "cleaner/packages/import_package.h"
#include "cleaner/packages/load_password.h"
#include "console/command_handlers.h"
#include "console/console_interface.h"
#include "console/password_prompt.h"

namespace zc {

void PrintApplyingEntries(const CommandContext& context, UserInterface& ui) {
    const auto catalog = LoadWinapp2Catalog(context.core, true);
    ui.AppendCleanupLog(
        ApplyingLine(catalog->ApplyingCount(), static_cast<int>(catalog->library.entries.size())));
}

ExitCode ImportRulePackage(const CommandContext& context) {
    ConsoleInterface ui(context.out);
    ui.chosenFile = FullPathOf(context.line.operands.front());
    if (IsWinapp2FileName(ui.chosenFile)) {
        if (!ImportWinapp2File(context.core, ui, ui.chosenFile)) {
            return ExitCode::kRefused;
        }
        PrintApplyingEntries(context, ui);
        return ExitCode::kDone;
    }
    bool verified = false;
    ui.onPasswordWindow = [&context, &verified] {
        if (const std::optional<std::string> password = LoadPasswordOf(context)) {
            verified = CheckLoadPassword(
                context.core, *password,
                [&context](const std::string& text, const std::string&) { context.out.Line(text); });
        }
    };
    ImportOutcome outcome = ImportPackage(context.core, ui);
    // As the user imports again after the password checked out in the window.
    if (outcome == ImportOutcome::kPasswordNeeded && verified) {
        outcome = ImportPackage(context.core, ui);
    }
    return outcome == ImportOutcome::kImported ? ExitCode::kDone : ExitCode::kRefused;
}

} // namespace zc
