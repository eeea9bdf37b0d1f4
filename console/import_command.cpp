// import: the menu command "加入规则" with the package named on the command
// line and the load password from the option or the console.
#include "cleaner/packages/import_package.h"
#include "cleaner/packages/load_password.h"
#include "console/command_handlers.h"
#include "console/console_interface.h"
#include "console/password_prompt.h"

namespace zc {

ExitCode ImportRulePackage(const CommandContext& context) {
    ConsoleInterface ui(context.out);
    ui.chosenFile = FullPathOf(context.line.operands.front());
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
