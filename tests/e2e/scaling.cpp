// Both programs on a display at 100, 150 and 200 percent, as Wine sets it
// from the registry value LogPixels: every window comes up with its places
// and font scaled from their 96-DPI values, and a picture of each is saved
// (the page "应用程序" empty and with a rule, the cookie keep window).
// At 150 percent the cleaner is also maximised and started again.
#include "cleaner/packages/load_password_window.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/cookie_keep_window.h"
#include "cleaner/shell/delete_rule_window.h"
#include "platform/file_system.h"
#include "rulesmaker/control_ids.h"
#include "rulesmaker/key_prompt_window.h"
#include "tests/e2e/cleaner_session.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/maker_session.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screen_dpi.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"
#include "tests/support/layout_check.h"

#include <string>

namespace zc::e2e {
namespace {

void RequireWidth(HWND control, int width96, int dpi, const std::string& what) {
    RECT rect{};
    GetWindowRect(control, &rect);
    const int expected = MulDiv(width96, dpi, 96);
    Require(rect.right - rect.left == expected, what + " is " + std::to_string(rect.right - rect.left) +
                                                    " pixels wide instead of " + std::to_string(expected));
}

void WaitUntilClosed(HWND window, const std::string& what) {
    Require(testing::WaitUntil([&] { return !IsWindow(window); }, kPatienceMs), what + " stays open");
}

// Opens the locked package again through "打开规则包": the prompt for its
// encryption ID, and the boxes filled back.
void OpenPackageAgain(const MakerSession& maker, const std::string& package, const RuleDraft& rule,
                      const std::string& percent) {
    PostMessageW(maker.Window(), WM_COMMAND, MAKEWPARAM(maker_ids::kOpenPackage, 0), 0);
    const MessageBoxSeen question = AnswerMessageBox(maker.ProcessId(), IDYES);
    RequireText(question.text, "规则还没有导出，打开规则包后所填的内容将丢失。仍要打开吗？",
                "the question before opening");
    ChooseFile(WaitForFileDialog(maker.ProcessId()), package);
    HWND prompt = nullptr;
    Require(testing::WaitUntil(
                [&] {
                    return (prompt = testing::FindTopWindow(maker.ProcessId(), kKeyPromptWindowClass)) !=
                           nullptr;
                },
                kPatienceMs),
            "the maker does not ask for the encryption ID");
    RequireText(testing::TextOf(GetDlgItem(prompt, key_prompt_ids::kQuestion)), "加密编号:", "the question");
    SetText(GetDlgItem(prompt, key_prompt_ids::kKey), rule.encryptionId);
    Screenshot(prompt, "key-prompt-" + percent);
    PressButton(GetDlgItem(prompt, key_prompt_ids::kConfirm));
    Require(
        testing::WaitUntil([&] { return testing::TextOf(maker.Control(maker_ids::kScript)) == rule.script; },
                           kPatienceMs),
        "the script box does not show the package's script");
    RequireText(testing::TextOf(maker.Control(maker_ids::kEncryptionId)), rule.encryptionId,
                "the encryption ID");
}

void ShowMaker(const std::string& folder, const std::string& package, const RuleDraft& rule, int dpi,
               const std::string& percent) {
    MakerSession maker(folder);
    maker.Fill(rule);
    RequireWidth(maker.Control(maker_ids::kExport), 120, dpi, "\"导出\"");
    Screenshot(maker.Window(), "maker-" + percent);
    ClickTab(maker.Control(maker_ids::kTabs), 1);
    Screenshot(maker.Window(), "tutorial-" + percent);
    ClickTab(maker.Control(maker_ids::kTabs), 0);
    OpenPackageAgain(maker, package, rule, percent);
    maker.Close();
}

// While it lives, Wine places the cleaner's windows itself (and draws their
// frames) instead of leaving that to a window manager, which the virtual
// display lacks: a maximised window covers the screen as it would on Windows.
class WinePlacesCleanerWindows {
  public:
    WinePlacesCleanerWindows() {
        Require(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Managed", REG_SZ, L"N", 2 * sizeof(wchar_t)) ==
                    ERROR_SUCCESS,
                "Wine's setting for the cleaner's windows could not be written");
    }
    ~WinePlacesCleanerWindows() { RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey); }
    WinePlacesCleanerWindows(const WinePlacesCleanerWindows&) = delete;
    WinePlacesCleanerWindows& operator=(const WinePlacesCleanerWindows&) = delete;

  private:
    static constexpr const wchar_t* kProgramKey = L"Software\\Wine\\AppDefaults\\Zephon Cleaner.exe";
    static constexpr const wchar_t* kKey = L"Software\\Wine\\AppDefaults\\Zephon Cleaner.exe\\X11 Driver";
};

// Maximised as a click on its button maximises it, the window is closed; the
// next start opens maximised, with the room on "应用程序" given to the rule
// list.
void ShowMaximised(CleanerSession& cleaner, const std::string& folder, int dpi, const std::string& percent) {
    PostMessageW(cleaner.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Require(testing::WaitUntil([&] { return IsZoomed(cleaner.Window()) != FALSE; }, kPatienceMs),
            "the main window does not maximise");
    cleaner.Close();
    const WinePlacesCleanerWindows placed;
    CleanerSession again(folder);
    Require(IsZoomed(again.Window()) != FALSE, "the next start does not open maximised");
    again.OpenPage(Page::Programs);
    const long firstArea = static_cast<long>(MulDiv(528, dpi, 96)) * MulDiv(150, dpi, 96);
    const long area = testing::AreaOf(again.Control(ids::kRuleList));
    Require(area >= 2 * firstArea, "the maximised rule list has " + std::to_string(area) +
                                       " square pixels, not twice its first " + std::to_string(firstArea));
    Screenshot(again.Window(), "rules-maximised-" + percent);
    again.Close();
}

void ShowCleaner(const std::string& folder, const std::string& package, const std::string& openPackage,
                 int dpi, const std::string& percent) {
    CleanerSession cleaner(folder);
    cleaner.WaitForStatus(kIdleStatus);
    RequireWidth(cleaner.Control(ids::kTabs), 552, dpi, "the tab control");
    // The empty library's line with its three buttons, before the first import.
    cleaner.OpenPage(Page::Programs);
    Require(IsWindowVisible(cleaner.Control(ids::kBundledWinapp2)) != FALSE,
            "the empty page does not offer the bundled Winapp2 library");
    RequireWidth(cleaner.Control(ids::kBundledWinapp2), 200, dpi, "\"使用随附的 Winapp2 规则库\"");
    Screenshot(cleaner.Window(), "rules-empty-" + percent);
    cleaner.ChooseImport(openPackage);
    ExpectMessageBox(cleaner.ProcessId(), "Error", "已导入！");
    cleaner.SwitchOnRule("[E2E][1]ScaledOpenRule 适用于：Open");
    const struct {
        Page page;
        const char* name;
    } pages[] = {{Page::Home, "home"}, {Page::Programs, "rules"}, {Page::Cleanup, "cleanup"}};
    for (const auto& page : pages) {
        cleaner.OpenPage(page.page);
        Screenshot(cleaner.Window(), std::string(page.name) + "-" + percent);
    }

    HWND password = cleaner.ImportAskingForPassword(package);
    RequireWidth(GetDlgItem(password, load_password_ids::kConfirm), 208, dpi, "\"确定\"");
    Screenshot(password, "password-" + percent);
    PressButton(GetDlgItem(password, load_password_ids::kCancel));
    ExpectMessageBox(cleaner.ProcessId(), "ERROR", "密码错误，导入失败！");
    WaitUntilClosed(password, "the password window");

    HWND deletion = cleaner.OpenDeletionWindow();
    RequireWidth(GetDlgItem(deletion, kDeleteButton), 72, dpi, "\"删除\"");
    Screenshot(deletion, "deletion-" + percent);
    PressKey(GetDlgItem(deletion, kDeleteNameBox), VK_ESCAPE);
    WaitUntilClosed(deletion, "the deletion window");

    HWND cookies = cleaner.OpenMenuWindow(ids::kMenuCookieKeep, kCookieKeepWindowClass, "Cookie 保留列表");
    RequireWidth(GetDlgItem(cookies, kCookieConfirm), 76, dpi, "\"确定\"");
    Screenshot(cookies, "cookie-keep-" + percent);
    PressKey(GetDlgItem(cookies, kCookieSearch), VK_ESCAPE);
    WaitUntilClosed(cookies, "the cookie keep window");
    if (dpi == 144) {
        ShowMaximised(cleaner, folder, dpi, percent);
    } else {
        cleaner.Close();
    }
}

} // namespace

void Scaling(const ScenarioFolders& folders) {
    Step("export a locked rule, whose import shows the password window");
    // Each DPI gets a fresh copy of each program in a folder of its own below these.
    CreateOneDirectory(folders.maker);
    CreateOneDirectory(folders.cleaner);
    RuleDraft rule;
    rule.name = "ScaledRule";
    rule.author = "E2E";
    rule.version = "1.5";
    rule.programName = "Scaled";
    rule.encryptionId = "dpi";
    rule.script = "ECHO scaled\r\nRMF C:\\Scaled\\a.tmp\r\n";
    const std::string package = ExportRule(folders.maker + "\\export", rule);
    RuleDraft openRule = rule;
    openRule.name = "ScaledOpenRule";
    openRule.version = "1";
    openRule.programName = "Open";
    openRule.encryptionId.clear();
    const std::string openPackage = ExportRule(folders.maker + "\\export", openRule);

    for (int dpi : {96, 144, 192}) {
        const std::string percent = std::to_string(dpi * 100 / 96);
        const ScreenDpi screen(dpi);
        Step("ZC-RulesMaker at " + percent + "%");
        ShowMaker(folders.maker + "\\" + percent, package, rule, dpi, percent);
        Step("Zephon Cleaner at " + percent + "%: its pages, the password and the deletion window");
        ShowCleaner(folders.cleaner + "\\" + percent, package, openPackage, dpi, percent);
    }
}

} // namespace zc::e2e
