/*
 * Asks what to do before a run when programs that rules clean are running, listing one line per
 * program with its rule, program and process name. TaskDialogIndirect is looked up in the loaded
 * comctl32 at run time. When it exists, a task dialog offers three buttons whose IDs are the
 * RunningChoice values, plus a check box for always skipping. When it does not, a Yes/No/Cancel
 * message box gives the same three answers without the check box.
 */
#include "cleaner/shell/running_programs_question.h"

#include "platform/gbk.h"
#include "platform/window_text.h"

#include <commctrl.h>

#include <string>

namespace zc {
namespace {

using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

std::string RunningList(const std::vector<RunningProgram>& running) {
    std::string list;
    for (const RunningProgram& program : running) {
        list +=
            "规则  " + program.rule + "：程序  " + program.programName + "（" + program.processName + "）\n";
    }
    return list;
}

} // namespace

RunningChoice AskAboutRunningPrograms(HWND owner, const std::vector<RunningProgram>& running,
                                      bool& alwaysSkip) {
    // It is cleared first, so every return except a checked Skip leaves it false.
    alwaysSkip = false;
    const std::wstring caption = ToWide(kRunningCaption);
    const std::wstring instruction =
        ToWide("以下规则所清理的程序正在运行，清理它们可能失败或损坏程序正在写入的文件：");
    const std::wstring content = ToWide(RunningList(running));
    // The version 6 common controls have the task dialog; without them the
    // question is a message box with the same three answers.
    const auto taskDialog = reinterpret_cast<TaskDialogFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "TaskDialogIndirect")));
    if (taskDialog == nullptr) {
        const std::string text =
            RunningList(running) + "\n“是”：跳过这些规则；“否”：仍然清理；“取消”：不清理。";
        // Yes maps to Skip and No to CleanAnyway; any other result, including closing the box,
        // maps to Cancel.
        switch (ShowMessageBox(owner, text, kRunningCaption, MB_YESNOCANCEL | MB_ICONWARNING)) {
        case IDYES:
            return RunningChoice::Skip;
        case IDNO:
            return RunningChoice::CleanAnyway;
        default:
            return RunningChoice::Cancel;
        }
    }
    const std::wstring skip = ToWide(kSkipText);
    const std::wstring anyway = ToWide(kCleanAnywayText);
    const std::wstring cancel = ToWide(kCancelText);
    const std::wstring always = ToWide(kAlwaysSkipText);
    // The button IDs are the enum's values, so the pressed ID converts straight back to a
    // RunningChoice.
    const TASKDIALOG_BUTTON buttons[] = {{static_cast<int>(RunningChoice::Skip), skip.c_str()},
                                         {static_cast<int>(RunningChoice::CleanAnyway), anyway.c_str()},
                                         {static_cast<int>(RunningChoice::Cancel), cancel.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    // Cancellation lets Esc and the close button end the dialog. They report IDCANCEL, which is 2
    // and matches none of the three IDs, so it falls to Cancel below.
    config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW | TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content.c_str();
    config.cButtons = 3;
    config.pButtons = buttons;
    config.nDefaultButton = static_cast<int>(RunningChoice::Skip);
    config.pszVerificationText = always.c_str();
    int pressed = 0;
    BOOL checked = FALSE;
    // If the dialog itself fails, nothing is cleaned.
    if (FAILED(taskDialog(&config, &pressed, nullptr, &checked))) {
        return RunningChoice::Cancel;
    }
    if (pressed == static_cast<int>(RunningChoice::Skip) ||
        pressed == static_cast<int>(RunningChoice::CleanAnyway)) {
        // The check box counts only with Skip: checking it and pressing the clean-anyway button
        // leaves alwaysSkip false.
        alwaysSkip = checked != FALSE && pressed == static_cast<int>(RunningChoice::Skip);
        return static_cast<RunningChoice>(pressed);
    }
    return RunningChoice::Cancel;
}

} // namespace zc
