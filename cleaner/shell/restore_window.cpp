/*
 * Shows a resizable modal window listing past quarantine runs and puts their files and registry
 * entries back. FillRuns reads the runs from the quarantine volumes into RestoreState and fills
 * the upper list, then calls FillFiles. FillFiles lists the chosen run's files that match the
 * search box and keeps, for each shown row, its index into the run's held files. A restore maps
 * the selected rows back through those indices, then refills both lists. The state lives on
 * ShowRestoreWindow's stack and reaches the procedure as the creation parameter.
 */
#include "cleaner/shell/restore_window.h"

#include "cleaner/engine/quarantine_folders.h"
#include "cleaner/engine/quarantine_runs.h"
#include "cleaner/engine/recoverable_cleaning.h"
#include "cleaner/engine/run_record.h"
#include "cleaner/engine/size_text.h"
#include "cleaner/shell/list_view_rows.h"
#include "cleaner/shell/modal_frame.h"
#include "cleaner/store/store_paths.h"
#include "common/winapp2/text16.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/library_search.h"
#include "platform/ui_font.h"
#include "platform/window_growth.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace zc {
namespace {

// Used both for the smallest size fitted to the children and for the growth handler.
constexpr int kRestoreMargin = 8;

// runs is in the order of the upper list's rows, as FillRuns adds one row per run in that order.
struct RestoreState {
    const CleanerCore& core;
    std::vector<QuarantineRun> runs;
    std::vector<std::size_t> shownFiles; // of the chosen run, as the search leaves them
};

// Null when no row is selected (a negative row) or the row lies past the runs read, so every
// caller tests it first.
const QuarantineRun* ChosenRun(HWND window, const RestoreState& state) {
    const int row = SelectedRow(GetDlgItem(window, kRestoreRuns));
    return row < 0 || static_cast<std::size_t>(row) >= state.runs.size()
               ? nullptr
               : &state.runs[static_cast<std::size_t>(row)];
}

void FillFiles(HWND window, RestoreState& state) {
    HWND list = GetDlgItem(window, kRestoreFiles);
    // Clearing the rows and shownFiles together keeps row n of the list matched to shownFiles[n];
    // with no run chosen both stay empty.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    state.shownFiles.clear();
    const QuarantineRun* run = ChosenRun(window, state);
    if (run == nullptr) {
        return;
    }
    // Both the search and each path are case-folded, so the match ignores case; an empty search
    // shows every file of the run.
    const std::u16string search =
        winapp2::FoldCase(ToUtf16(GetWindowTextGbk(GetDlgItem(window, kRestoreSearch))));
    for (std::size_t i = 0; i < run->held.size(); ++i) {
        const QuarantinedFile& file = run->held[i];
        const std::wstring shown = PlainPath(file.original);
        if (!search.empty() && winapp2::FoldCase(std::u16string(shown.begin(), shown.end())).find(search) ==
                                   std::u16string::npos) {
            continue;
        }
        // The index into held is kept, not the row number, so a restore after filtering still
        // reaches the right file.
        state.shownFiles.push_back(i);
        AddRow(list, {shown, ToWide(FormatByteSize(file.size))});
    }
}

// The record, its .reg backup and the machine backup share the run's name in the log folder: a run
// named r1 gives the log folder plus \r1.log for the record.
std::string RecordPath(const CleanerCore& core, const QuarantineRun& run, const char* extension) {
    return core.PathOf(paths::kLogDir) + "\\" + run.name + extension;
}

// The rules the run's record names, "、" between them.
std::string RulesText(const CleanerCore& core, const QuarantineRun& run) {
    // The separator goes only between names: rules A and B give "A、B", and a record naming none
    // gives empty text.
    std::string text;
    for (const std::string& rule : RulesMovedInRecord(ReadFileBytes(RecordPath(core, run, ".log")))) {
        text += (text.empty() ? "" : "、") + rule;
    }
    return text;
}

void FillRuns(HWND window, RestoreState& state) {
    // Runs are read afresh each time, so the list follows the quarantine as it is after a restore.
    state.runs = ListQuarantineRuns(QuarantineVolumes());
    HWND list = GetDlgItem(window, kRestoreRuns);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (const QuarantineRun& run : state.runs) {
        // The disk column takes the first two characters of the run's folder, such as "D:" for a
        // folder on drive D.
        AddRow(list, {ToWide(LocalTimeText(run.created)), ToWide(RulesText(state.core, run)),
                      ToWide(FormatCount(run.held.size())), ToWide(FormatByteSize(run.HeldBytes())),
                      std::wstring(run.folder.begin(), run.folder.begin() + 2), ToWide(run.name)});
    }
    // The rows were just deleted, so no run is selected and FillFiles empties the files list.
    FillFiles(window, state);
}

void Restore(HWND window, RestoreState& state, bool chosenOnly) {
    const QuarantineRun* run = ChosenRun(window, state);
    if (run == nullptr) {
        ShowMessageBox(window, "请先在上面的列表中选择一次清理。", "Tips", MB_OK);
        return;
    }
    // An empty list restores the whole run, so the chosen-only path refuses an empty selection
    // instead of passing it on.
    std::vector<FileName> only;
    if (chosenOnly) {
        HWND files = GetDlgItem(window, kRestoreFiles);
        for (int row : SelectedRows(files)) {
            // Each selected row maps through shownFiles to its held file, so rows left by a search
            // still name the right files.
            only.push_back(run->held[state.shownFiles[static_cast<std::size_t>(row)]].original);
        }
        if (only.empty()) {
            ShowMessageBox(window, "请先在下面的列表中选择要恢复的文件。", "Tips", MB_OK);
            return;
        }
    }
    int restored = 0;
    int failed = 0;
    // A file with an empty restoredAs counts as failed, any other as restored; 3 restored and 1
    // failed give "已恢复 3 个文件，1 个文件无法恢复。".
    for (const RestoredFile& file : RestoreFiles(*run, only)) {
        (file.restoredAs.empty() ? failed : restored) += 1;
    }
    ShowMessageBox(window,
                   "已恢复 " + std::to_string(restored) + " 个文件" +
                       (failed > 0 ? "，" + std::to_string(failed) + " 个文件无法恢复" : std::string()) +
                       "。",
                   "Tips", MB_OK);
    // The counts, sizes and files shown are read again from the quarantine after the restore.
    FillRuns(window, state);
}

// "reg import" of the system folder's reg.exe; true when it succeeded.
bool ImportRegFile(const std::string& path) {
    // The full path of reg.exe and the backup path are both quoted, so spaces in either do not
    // split the command line.
    const std::wstring program = SystemFolderPath(L"reg.exe");
    // CreateProcessW may write to its command-line buffer, hence a non-const std::wstring passed
    // through data().
    std::wstring command = L"\"" + program + L"\" import \"" + ToWide(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Starting at 1 makes a process that could not be started count as a failure.
    DWORD exitCode = 1;
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &startup, &process)) {
        // The wait blocks the window's thread until reg.exe ends; its exit code 0 is the only
        // success.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return exitCode == 0;
}

// "reg import" of the .reg file of this user's keys beside the run's record,
// after a question; the other hives' file is only named: its import needs
// administrator rights.
void ImportRegistryBackup(HWND window, const RestoreState& state) {
    const QuarantineRun* run = ChosenRun(window, state);
    const std::string backup = run == nullptr ? "" : RecordPath(state.core, *run, ".reg");
    const std::string machineBackup =
        run == nullptr ? "" : RecordPath(state.core, *run, kMachineBackupEnding);
    // The note is appended both to the no-backup message and to the import's result.
    const std::string machineNote =
        FileExists(machineBackup) ? "\r\nHKLM 等其他注册表项的备份须以管理员身份导入：\r\n" + machineBackup
                                  : "";
    // With only the other hives' backup present the text says no current-user keys were deleted;
    // with neither, that no registry entries were deleted.
    if (run == nullptr || !FileExists(backup)) {
        ShowMessageBox(window,
                       machineNote.empty() ? "这次清理没有删除注册表项，没有注册表备份。"
                                           : "这次清理没有删除当前用户的注册表项。" + machineNote,
                       "Tips", MB_OK);
        return;
    }
    // Nothing is imported unless the answer is Yes.
    if (ShowMessageBox(window, "将把这次清理删除的注册表项和值导入注册表：\r\n" + backup + "\r\n是否继续？",
                       "Tips", MB_YESNO) != IDYES) {
        return;
    }
    ShowMessageBox(window,
                   (ImportRegFile(backup) ? "已导入注册表备份。" : "注册表备份导入失败。") + machineNote,
                   "Tips", MB_OK);
}

LRESULT CALLBACK RestoreProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each use of state tests it for null, as AttachedState may yield none.
    auto* state = AttachedState<RestoreState>(window, message, lParam);
    switch (message) {
    case WM_COMMAND:
        // Every edit of the search box refilters the chosen run's files.
        if (state != nullptr && LOWORD(wParam) == kRestoreSearch && HIWORD(wParam) == EN_CHANGE) {
            FillFiles(window, *state);
        } else if (state != nullptr &&
                   (LOWORD(wParam) == kRestoreRunButton || LOWORD(wParam) == kRestoreSelectedButton)) {
            Restore(window, *state, LOWORD(wParam) == kRestoreSelectedButton);
        } else if (state != nullptr && LOWORD(wParam) == kRestoreRegistryButton) {
            ImportRegistryBackup(window, *state);
        } else if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
        }
        // Every WM_COMMAND is answered here and never reaches the growth handler or the default
        // procedure.
        return 0;
    case WM_NOTIFY: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only a change of the selected state in the runs list refills the files; focus and other
        // state changes are ignored.
        if (state != nullptr && change->hdr.idFrom == kRestoreRuns && change->hdr.code == LVN_ITEMCHANGED &&
            ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) != 0) {
            FillFiles(window, *state);
        }
        return 0;
    }
    default:
        break;
    }
    // Messages the growth handler does not answer fall through to the default procedure.
    return AnswerGrowthMessage(window, message, wParam, lParam, kRestoreMargin)
               ? 0
               : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void ShowRestoreWindow(HWND owner, const CleanerCore& core) {
    // The state lives in this frame and reaches the procedure through OpenModalFrame's creation
    // parameter.
    RestoreState state{core, {}, {}};
    HWND window = OpenModalFrame(owner, kRestoreWindowClass, RestoreProcedure, &state, "恢复已清理的文件", 60,
                                 60, 656, 460, true);
    // Null also when a restore window is open already; that one is brought to the front instead.
    if (window == nullptr) {
        return;
    }
    const DWORD list = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
    // The runs list takes one selection, since the files list shows one run at a time; the files
    // list allows many.
    HWND runs = CreateChild(window, WC_LISTVIEWW, "", list | LVS_SINGLESEL, 8, 8, 624, 120, kRestoreRuns,
                            WS_EX_CLIENTEDGE);
    HWND label = CreateChild(window, L"STATIC", "搜索文件：", WS_VISIBLE | SS_CENTERIMAGE, 8, 136, 72, 24,
                             kRestoreSearchLabel);
    HWND search = CreateChild(window, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 80, 136, 552, 24,
                              kRestoreSearch, WS_EX_CLIENTEDGE);
    HWND files =
        CreateChild(window, WC_LISTVIEWW, "", list, 8, 168, 624, 200, kRestoreFiles, WS_EX_CLIENTEDGE);
    // The runs take a quarter of the extra height, the files of a run the rest.
    AnchorChild(runs, EdgeShares{0, 0, 100, 25});
    // The label keeps its height and moves with the runs list's bottom edge; the search box also
    // stretches across.
    AnchorChild(label, EdgeShares{0, 25, 0, 25});
    AnchorChild(search, EdgeShares{0, 25, 100, 25});
    AnchorChild(files, EdgeShares{0, 25, 100, 100});
    for (HWND button : {CreateChild(window, L"BUTTON", "恢复整次清理", WS_VISIBLE | WS_TABSTOP, 8, 376, 144,
                                    32, kRestoreRunButton),
                        CreateChild(window, L"BUTTON", "恢复所选文件", WS_VISIBLE | WS_TABSTOP, 160, 376, 144,
                                    32, kRestoreSelectedButton),
                        CreateChild(window, L"BUTTON", "导入注册表备份", WS_VISIBLE | WS_TABSTOP, 312, 376,
                                    160, 32, kRestoreRegistryButton)}) {
        // The buttons keep their size and move with the bottom edge, below the files list.
        AnchorChild(button, EdgeShares{0, 100, 0, 100});
    }
    for (HWND view : {runs, files}) {
        SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    }
    AddColumns(
        runs,
        {{"清理时间", 140}, {"规则", 160}, {"可恢复的文件", 90}, {"大小", 70}, {"磁盘", 40}, {"记录", 110}});
    AddColumns(files, {{"原来的位置", 500}, {"大小", 100}});
    ApplyChineseFont(window);
    // Runs after every child is made, anchored and given the font, so the smallest size covers
    // them all.
    FitSmallestSizeToChildren(window, kRestoreMargin);
    // The files list starts empty, as no run is selected yet.
    FillRuns(window, state);
    RunModalWindow(owner, window, runs);
}

} // namespace zc
