/*
 * Sends a deletion either to the package rule store or to removing the installed Winapp2 library,
 * and reports the library's outcome through the user interface.
 */
#include "cleaner/library/library_deletion.h"

#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_rule_list.h"
#include "cleaner/store/rule_deletion.h"

namespace zc {

bool DeleteRuleOrLibrary(const CleanerCore& core, UserInterface& ui, const std::string& name) {
    // The library's name refers to the library only while it is installed; otherwise it goes to
    // DeleteRule like any other rule name.
    if (name != kWinapp2LibraryName || !IsWinapp2Installed(core)) {
        return DeleteRule(core, ui, name);
    }
    if (!RemoveWinapp2(core)) {
        ui.ShowMessage("Winapp2 规则库无法删除（文件可能被其他程序占用）！", "ERROR");
        return false;
    }
    ui.ShowMessage(std::string("已成功删除规则：") + kWinapp2LibraryName, "ERROR");
    return true;
}

} // namespace zc
