// A rule locked with an encryption ID: the import asks for its password, a
// wrong one is refused, the right one lets the second import complete, and the
// run deciphers and executes the script.
#include "cleaner/packages/load_password_window.h"
#include "platform/file_system.h"
#include "tests/e2e/cleaner_session.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/maker_session.h"
#include "tests/e2e/sandbox.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"

namespace zc::e2e {
namespace {

// Shown both when "确定" is pressed with a wrong password and again when the window is cancelled
// without a correct one.
const char* const kWrongPassword = "密码错误，导入失败！";

// Types the password and presses "确定", then requires a message box titled "ERROR" with the given
// answer. The password window must outlive the press, so both the wrong and the right password
// leave it open for "取消".
void ConfirmPassword(DWORD processId, HWND window, const std::string& password, const std::string& answer) {
    SetText(GetDlgItem(window, load_password_ids::kPassword), password);
    PressButton(GetDlgItem(window, load_password_ids::kConfirm));
    ExpectMessageBox(processId, "ERROR", answer);
    Require(IsWindow(window), "the password window closed after \"确定\"");
}

} // namespace

void LockedRule(const ScenarioFolders& folders) {
    Step("write and export a rule locked with an encryption ID");
    MakeSandbox(folders.sandbox, {"locked.tmp", "other.tmp"});
    RuleDraft rule;
    rule.name = "LockedBrowserCacheSweep";
    rule.author = "E2E";
    rule.version = "2";
    rule.programName = "Locked";
    rule.encryptionId = "k3y-E2e";
    rule.script = "ECHO locked rule ran\r\nRMF " + ScriptPath(folders.sandbox) + "\\locked.tmp\r\n";
    // The package is exported with its encryption ID, so every import below stops at the password
    // window.
    const std::string package = ExportRule(folders.maker, rule);

    Step("start Zephon Cleaner and import the locked package");
    CleanerSession cleaner(folders.cleaner);
    cleaner.WaitForStatus(kIdleStatus);
    HWND passwordWindow = cleaner.ImportAskingForPassword(package);

    Step("the password window: a wrong password, then \"取消\"");
    Screenshot(passwordWindow, "password");
    // The wrong password is refused, and the window stays up for the cancel on the next line.
    ConfirmPassword(cleaner.ProcessId(), passwordWindow, "wrong", kWrongPassword);
    PressButton(GetDlgItem(passwordWindow, load_password_ids::kCancel));
    // Cancelling without a correct password gives the same refusal again.
    ExpectMessageBox(cleaner.ProcessId(), "ERROR", kWrongPassword);
    Require(testing::WaitUntil([&] { return !IsWindow(passwordWindow); }, kPatienceMs),
            "the password window stays open");
    // A refused import must leave no folder Rules\Program\<name>.
    Require(!FileExists(folders.cleaner + "\\Rules\\Program\\LockedBrowserCacheSweep"),
            "a refused rule was installed");

    Step("import again: the right password, then \"取消\"");
    passwordWindow = cleaner.ImportAskingForPassword(package);
    // The right password is only acknowledged with a request to import again; nothing is installed
    // yet.
    ConfirmPassword(cleaner.ProcessId(), passwordWindow, rule.encryptionId, "密码正确，请重新导入即可！");
    PressButton(GetDlgItem(passwordWindow, load_password_ids::kCancel));
    // Waits for whichever happens first, the window closing or a message box, so an unwanted
    // failure box is caught here instead of after the full patience.
    Require(
        testing::WaitUntil(
            [&] { return !IsWindow(passwordWindow) || IsMessageBoxShown(cleaner.ProcessId()); }, kPatienceMs),
        "the password window stays open");
    Require(!IsMessageBoxShown(cleaner.ProcessId()),
            "closing after the right password says the import failed");
    Require(!FileExists(folders.cleaner + "\\Rules\\Program\\LockedBrowserCacheSweep"),
            "the rule was installed too early");

    Step("import the package again: it completes");
    // A plain ChooseImport is used because the password window is not expected this time: the
    // earlier check is remembered.
    cleaner.ChooseImport(package);
    ExpectMessageBox(cleaner.ProcessId(), "Tips", "已验证密码，单击确定继续导入！");
    ExpectMessageBox(cleaner.ProcessId(), "Error", "已导入！");

    Step("switch the rule on and run it");
    // The list text is built from the rule's fields: author E2E, version 2, name
    // LockedBrowserCacheSweep and program Locked give "[E2E][2]LockedBrowserCacheSweep
    // 适用于：Locked".
    cleaner.SwitchOnRule("[E2E][2]LockedBrowserCacheSweep 适用于：Locked");
    // The log line shows that the locked script was deciphered: its ECHO text appears, tagged with
    // the rule's name.
    cleaner.RunCleanupExpecting(
        "[系统状态]执行规则  LockedBrowserCacheSweep...\r\n[INFO][LockedBrowserCacheSweep]locked rule "
        "ran\r\n");
    RequireSandbox(folders.sandbox, {"locked.tmp"}, {"other.tmp"});

    Step("close the window");
    cleaner.Close();
}

} // namespace zc::e2e
