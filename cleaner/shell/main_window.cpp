/*
 * Runs the cleaner's main window. It builds the menu, a tab control with three pages and a status
 * bar, and routes every message to one MainWindow object. That object drives the cleanup run, the
 * library update, the library detection and the elevated machine-wide run, whose ends arrive as
 * window messages. At creation it starts threads for the quarantine purge, the start-up
 * initialisation and the notice fetch, and only the initialisation is waited for, in OnDestroy.
 * Handlers run through AsHandler, which defers destroying the window until the outermost handler
 * returns, and once closing waits for a run, closeAfterRun_ blocks every command that starts new
 * work.
 */
#include "cleaner/shell/main_window.h"

#include "cleaner/engine/recoverable_cleaning.h"
#include "cleaner/library/winapp2_import.h"
#include "cleaner/library/winapp2_update.h"
#include "cleaner/net/notice_fetch.h"
#include "cleaner/packages/import_package.h"
#include "cleaner/packages/load_password_window.h"
#include "cleaner/run/cleanup_run.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/cookie_keep_window.h"
#include "cleaner/shell/delete_rule_window.h"
#include "cleaner/shell/details_window.h"
#include "cleaner/shell/initialisation.h"
#include "cleaner/shell/keep_list_window.h"
#include "cleaner/shell/kept_placement.h"
#include "cleaner/shell/restore_window.h"
#include "cleaner/shell/running_programs_question.h"
#include "cleaner/shell/status_texts.h"
#include "cleaner/shell/window_thread_interface.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/store_paths.h"
#include "cleaner/util/timed_message_box.h"
#include "platform/dpi.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/open_file_dialog.h"
#include "platform/ui_font.h"
#include "platform/window_growth.h"
#include "platform/window_layout.h"
#include "platform/window_object.h"
#include "platform/window_text.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace zc {
namespace {

constexpr const char* kAuthorCredit = "Zephon Cleaner 由 Zephon 团队编写";
// The version line, then the licence of the Winapp2 library the downloads carry.
constexpr const char* kAboutText = "Zephon CleanerV0.1Beta\r\n\r\n"
                                   "随附的 Winapp2 规则库（Winapp2.ini）来自 Winapp2 项目，"
                                   "按 CC BY-SA 4.0 许可协议发布。";
constexpr const char* kAlwaysSkipRunningItem = "总是跳过正在运行的程序";
constexpr const char* kGuardPersonalFilesItem = "保护个人文件";
constexpr const char* kStopGuardingQuestion =
    "关闭“保护个人文件”后，规则将可以删除桌面、文档、下载、图片、视频、音乐、收藏夹、联系人、保存的游戏和 "
    "OneDrive 文件夹中的文档、照片、视频、音乐、压缩包、数据库和源代码等个人文件，以及 "
    "QQ、微信和企业微信保存的"
    "聊天记录和收到的文件。\r\n\r\n确定要关闭吗？";
constexpr const char* kStopAndCloseQuestion = "清理正在进行，是否停止并退出？";
// "只清理 [...] 的文件": how many days back a file must have been written; 0 is "全部".
constexpr int kAgeChoices[] = {0, 1, 7, 30};
// How long the quarantine keeps what a recoverable run moved.
constexpr int kQuarantineDayChoices[] = {1, 3, 7, 14, 30, 90};
// No WS_VISIBLE here or on the other page controls: ShowPage decides which page's controls are
// shown.
constexpr DWORD kTextBoxStyle = WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

// Frees the quarantine's old runs at start-up, away from the window's thread.
DWORD WINAPI QuarantinePurgeWorker(LPVOID days) {
    // Takes ownership of the int that OnCreated allocated for this thread, so it is freed when the
    // purge returns.
    const std::unique_ptr<int> owned(static_cast<int*>(days));
    PurgeOldQuarantineRuns(*owned);
    return 0;
}

HMENU CreateMainMenu() {
    // The hidden items ("规则列表", "高级" with "C盘专清理", "设置" with
    // "软件设置") are never shown, so they are not added at all.
    HMENU general = CreatePopupMenu();
    AppendMenuW(general, MF_STRING, ids::kMenuImport, ToWide("加入规则").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuDelete, ToWide("删除规则").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuUpdateWinapp2, ToWide("更新 Winapp2 规则库").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuLogFolder, ToWide("打开日志文件夹").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuAlwaysSkipRunning, ToWide(kAlwaysSkipRunningItem).c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuGuardPersonalFiles, ToWide(kGuardPersonalFilesItem).c_str());
    HMENU method = CreatePopupMenu();
    AppendMenuW(method, MF_STRING, ids::kMenuCleanByDeleting, ToWide("直接删除").c_str());
    AppendMenuW(method, MF_STRING, ids::kMenuCleanRecoverably, ToWide("可恢复").c_str());
    AppendMenuW(method, MF_SEPARATOR, 0, nullptr);
    // The day items get consecutive ids from kMenuQuarantineDays, one per choice; OnCommand has
    // one case for each of the six, so a new choice also needs a case there.
    for (std::size_t i = 0; i < std::size(kQuarantineDayChoices); ++i) {
        AppendMenuW(method, MF_STRING, ids::kMenuQuarantineDays + i,
                    ToWide("隔离区保留 " + std::to_string(kQuarantineDayChoices[i]) + " 天").c_str());
    }
    AppendMenuW(general, MF_POPUP, reinterpret_cast<UINT_PTR>(method), ToWide("清理方式").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuRestore, ToWide("恢复已清理的文件...").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuKeepList, ToWide("保留列表...").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuCookieKeep, ToWide("Cookie 保留列表...").c_str());
    AppendMenuW(general, MF_STRING, ids::kMenuExit, ToWide("退出").c_str());
    HMENU about = CreatePopupMenu();
    AppendMenuW(about, MF_STRING, ids::kMenuAuthor, ToWide("作者").c_str());
    AppendMenuW(about, MF_STRING, ids::kMenuAbout, ToWide("关于软件").c_str());
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(general), ToWide("常规").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(about), ToWide("关于").c_str());
    return bar;
}

// The commands that start new work, or a window that would hold up closing.
bool StartsNewWork(int id) {
    // Checked in OnCommand once closeAfterRun_ is set, so these commands do nothing while the
    // window waits for a run to stop before closing.
    return id == ids::kMenuImport || id == ids::kMenuDelete || id == ids::kMenuUpdateWinapp2 ||
           id == ids::kMenuRestore || id == ids::kMenuKeepList || id == ids::kMenuCookieKeep ||
           id == ids::kRunCleanup || id == ids::kAnalyse || id == ids::kShowDetails ||
           id == ids::kImportPackages || id == ids::kDownloadWinapp2 || id == ids::kBundledWinapp2 ||
           id == ids::kMachineWide;
}

// Points at Create's arguments and locals, which live only until CreateWindowExW returns; the
// factory in Procedure reads them while the window is being created.
struct CreateArguments {
    const CleanerCore* core;
    const std::string* noticeServer;
    const std::string* winapp2Url;
};

struct InitialisationJob {
    HWND window;
    const CleanerCore* core;
};

DWORD WINAPI InitialisationWorker(LPVOID argument) {
    // The job is copied, then the heap copy made in OnCreated is deleted: the thread owns it.
    const InitialisationJob job = *static_cast<InitialisationJob*>(argument);
    delete static_cast<InitialisationJob*>(argument);
    RunInitialisation(*job.core, [&job](const std::string& text) {
        // A synchronous message, so the UI thread applies the text while the worker waits.
        const std::wstring wide = ToWide(text);
        SendMessageW(GetDlgItem(job.window, ids::kStatusBar), SB_SETTEXTW, 0,
                     reinterpret_cast<LPARAM>(wide.c_str()));
    });
    return 0;
}

struct NoticeJob {
    HWND window;
    std::string server;
};

// Never waited for: when the window closes during a request, the process ends
// and takes this thread with it.
DWORD WINAPI NoticeWorker(LPVOID argument) {
    // Copied and freed the same way as the initialisation job.
    const NoticeJob job = *static_cast<NoticeJob*>(argument);
    delete static_cast<NoticeJob*>(argument);
    FetchNotices(job.server, [&job](NoticeBox box, const std::string& text) {
        // Each notice goes to its box through a sent WM_SETTEXT, which the window's own thread
        // applies.
        const int id = box == NoticeBox::kAnnouncement ? ids::kAnnouncement : ids::kUpdateNote;
        SendMessageW(GetDlgItem(job.window, id), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(ToWide(text).c_str()));
    });
    return 0;
}

} // namespace

HWND MainWindow::Create(HINSTANCE instance, const CleanerCore& core, const std::string& noticeServer,
                        const std::string& winapp2Url) {
    RegisterWindowClass(instance, kMainWindowClass, Procedure);
    const CreateArguments arguments{&core, &noticeServer, &winapp2Url};
    // Position and size are design units at 96 DPI, scaled by the DPI that WindowDpi gives for
    // nullptr.
    const int dpi = WindowDpi(nullptr);
    return CreateWindowExW(0, kMainWindowClass, L"Zephon Cleaner", WS_OVERLAPPEDWINDOW, ScaleToDpi(50, dpi),
                           ScaleToDpi(50, dpi), ScaleToDpi(554, dpi), ScaleToDpi(369, dpi), nullptr,
                           CreateMainMenu(), instance, const_cast<CreateArguments*>(&arguments));
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The factory builds the MainWindow during creation from the CreateArguments passed to
    // CreateWindowExW.
    return RouteToWindowObject<MainWindow>(
        window, message, wParam, lParam, [](HWND created, void* parameter) {
            const auto* arguments = static_cast<const CreateArguments*>(parameter);
            return new MainWindow(created, *arguments->core, *arguments->noticeServer,
                                  *arguments->winapp2Url);
        });
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Controls come first, then the kept placement, which works on the still hidden window,
        // then OnCreated, which starts threads that write to those controls.
        CreateControls();
        startMaximised_ = RestoreKeptPlacement(window_, core_);
        OnCreated();
        return 0;
    case WM_SIZE:
        // Children follow the new size first, then the status bar's part and the rule list's
        // column are fitted.
        FollowClientArea(window_, wParam);
        FitToClientArea();
        return 0;
    case WM_GETMINMAXINFO:
        LimitToSmallestSize(window_, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_COMMAND:
        return AsHandler([this, wParam] { OnCommand(LOWORD(wParam), HIWORD(wParam)); });
    case WM_NOTIFY: {
        LRESULT result = 0;
        AsHandler([this, lParam, &result] {
            // The rule page sees each notification first; only those it leaves go to OnNotify, and
            // result is what the message returns.
            if (!rulePage_.OnNotify(reinterpret_cast<const NMHDR*>(lParam), result)) {
                OnNotify(reinterpret_cast<const NMHDR*>(lParam));
            }
        });
        return result;
    }
    case WM_NEXTDLGCTL:
        MoveFocusAsTabDoes(window_, wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return PaintStaticOnWhite(reinterpret_cast<HDC>(wParam));
    case kCallOnWindowThread:
        return AsHandler([this, lParam] {
            // lParam points to a function the sender keeps alive for the call; answeringWorker_
            // tells StopForEndOfSession that a worker is waiting on this window.
            ++answeringWorker_;
            (*reinterpret_cast<const std::function<void()>*>(lParam))();
            --answeringWorker_;
        });
    case kCleanupFinished:
        return AsHandler([this] { OnCleanupFinished(); });
    case kMachineWideFinished:
        return AsHandler([this] {
            // The elevated run's pane text is appended, then the buttons it held disabled are
            // enabled again.
            AppendCleanupLog(machineWide_.Finish());
            EnableCleanupButtons();
        });
    case kWinapp2Updated:
        return AsHandler([this, wParam] {
            // The thread is joined first, so Running turns false; wParam 1 means the library was
            // replaced, so it is detected again and the applying line is announced.
            update_.Finish();
            if (wParam != 0) {
                announceApplying_ = true;
                detection_.Start();
            }
        });
    case kWinapp2Detected:
        // Take can give no catalog; then the message is only answered.
        if (std::shared_ptr<const Winapp2Catalog> catalog = detection_.Take(wParam, lParam)) {
            AsHandler([this, &catalog] { OnWinapp2Detected(std::move(catalog)); });
        }
        return 0;
    case WM_CLOSE:
        return AsHandler([this] { OnClose(); });
    case WM_QUERYENDSESSION:
        // Returning TRUE lets the session end once the run has been told to stop.
        StopForEndOfSession();
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) {
            StopForEndOfSession();
        }
        return 0;
    case WM_DPICHANGED:
        RescaleForDpi(window_, wParam, lParam);
        FitLayout();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        // Ends the message loop that RunMainLoop runs.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// Counts nested handlers. A message box or modal window opened by one handler runs its own loop,
// in which WM_CLOSE can arrive, and OnClose only sets destroyPending_. For example, with a handler
// at depth 1 showing a message box, WM_CLOSE enters at depth 2 and sets the flag. The count drops
// back to 1, then to 0 when the outer handler ends, and only then does DestroyWindow run.
LRESULT MainWindow::AsHandler(const std::function<void()>& handler) {
    ++runningHandlers_;
    handler();
    if (--runningHandlers_ == 0 && destroyPending_) {
        destroyPending_ = false;
        DestroyWindow(window_); // this object goes with the window
    }
    return 0;
}

void MainWindow::CreateControls() {
    tabs_ = CreateChild(window_, WC_TABCONTROLW, "", WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 552,
                        304, ids::kTabs);
    AnchorChild(tabs_, kTakesAllRoom);
    const char* pageNames[] = {"首页", "应用程序", "清理"};
    // The three tab items match pages_[0] to pages_[2]; index 1 is the rule page that OnNotify,
    // FindRule and RefreshShownRuleList test for.
    for (int i = 0; i < 3; ++i) {
        std::wstring name = ToWide(pageNames[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = name.data();
        SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }

    // Page controls are siblings of the tab control at page coordinates (the
    // tab control sits at 0,0); controls inside a group box are placed at the
    // group box's position plus their own.
    const DWORD text = WS_BORDER | WS_TABSTOP | kTextBoxStyle;
    // The first page: two labels, then the announcement and update boxes in their group boxes,
    // which the notice thread writes to.
    pages_[0] = {
        CreateChild(window_, L"STATIC", "刷新仪表盘", 0, 266, 26, 62, 32, -1),
        CreateChild(window_, L"STATIC", "Zephon Cleaner", 0, 456, 24, 88, 32, -1),
        CreateChild(window_, L"BUTTON", "公告", BS_GROUPBOX, 8, 24, 248, 120, -1),
        CreateChild(window_, L"EDIT", "", text, 8 + 3, 24 + 16, 240, 96, ids::kAnnouncement,
                    WS_EX_CLIENTEDGE),
        CreateChild(window_, L"BUTTON", "更新", BS_GROUPBOX, 8, 148, 248, 120, -1),
        CreateChild(window_, L"EDIT", "", text, 8 + 3, 148 + 16, 240, 96, ids::kUpdateNote, WS_EX_CLIENTEDGE),
    };
    // Page 1's controls belong to rulePage_, which ShowPage shows through SetShown.
    rulePage_.Create();
    // The buttons come before the pane in the Tab order.
    pages_[2] = {
        CreateChild(window_, L"BUTTON", "", BS_GROUPBOX, 3, 27, 152, 272, -1),
        CreateChild(window_, L"BUTTON", "执行应用清理", WS_TABSTOP | BS_PUSHBUTTON, 3 + 5, 27 + 13, 136, 32,
                    ids::kRunCleanup),
        CreateChild(window_, L"BUTTON", "分析", WS_TABSTOP | BS_PUSHBUTTON, 3 + 5, 27 + 53, 136, 32,
                    ids::kAnalyse),
        CreateChild(window_, L"BUTTON", "停止", WS_TABSTOP | BS_PUSHBUTTON, 3 + 5, 27 + 93, 136, 32,
                    ids::kStopCleanup),
        CreateChild(window_, L"BUTTON", "查看详情", WS_TABSTOP | BS_PUSHBUTTON, 3 + 5, 27 + 133, 136, 32,
                    ids::kShowDetails),
        CreateChild(window_, L"STATIC", "只清理", SS_CENTERIMAGE, 3 + 3, 27 + 176, 38, 24, -1),
        CreateChild(window_, L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 3 + 42, 27 + 176,
                    66, 120, ids::kAgeChoice),
        CreateChild(window_, L"STATIC", "的文件", SS_CENTERIMAGE, 3 + 110, 27 + 176, 38, 24, -1),
        // Two lines, broken where the words part: the caption is wider than the column.
        CreateChild(window_, L"BUTTON", "以管理员身份\r\n清理系统项目...",
                    WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, 3 + 5, 27 + 201, 136, 32, ids::kMachineWide),
        CreateChild(window_, L"BUTTON", "清屏", WS_TABSTOP | BS_PUSHBUTTON, 3 + 7, 27 + 233, 136, 32,
                    ids::kClearLog),
        CreateChild(window_, L"EDIT", "", text, 160, 24, 384, 272, ids::kCleanupLog, WS_EX_CLIENTEDGE),
    };
    // The pane must stay the last control of page 2 for this to find it.
    cleanupLog_ = pages_[2].back();
    // The pane takes the room; the frame of the buttons grows down beside it
    // with "清屏" at its foot.
    AnchorChild(cleanupLog_, kTakesAllRoom);
    AnchorChild(pages_[2].front(), EdgeShares{0, 0, 0, 100});
    AnchorChild(GetDlgItem(window_, ids::kClearLog), EdgeShares{0, 100, 0, 100});
    FillAgeChoice();
    for (HWND box :
         {GetDlgItem(window_, ids::kAnnouncement), GetDlgItem(window_, ids::kUpdateNote), cleanupLog_}) {
        // A limit of 0 lifts the edit controls' default text limit, so long logs and notices are
        // not cut short.
        SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
    }
    // Moved to the bottom of the Z order so the page controls, which are its siblings, stay above
    // it.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    statusBar_ = CreateChild(window_, STATUSCLASSNAMEW, "", WS_VISIBLE, 0, 298, 548, 20, ids::kStatusBar);
    ApplyChineseFont(window_);
    // Buttons get their state and the layout is fitted before the first page is shown.
    EnableCleanupButtons();
    FitLayout();
    ShowPage(0);
}

// The labels of "首页" take the width their text needs; at its smallest the
// window holds the tab control with the status bar below it.
void MainWindow::FitLayout() {
    for (HWND label : {pages_[0][0], pages_[0][1]}) {
        WidenToText(label);
    }
    rulePage_.FitLayout();
    FitSmallestSizeToChildren(window_, 0);
    FitToClientArea();
}

// The status bar's one part spans it; the rule list's column spans the list.
void MainWindow::FitToClientArea() {
    RECT client{};
    GetClientRect(window_, &client);
    // The one part is at least 999 design units wide, scaled to the DPI, or the client width when
    // that is more.
    int width = std::max<int>(ScaleToDpi(999, WindowDpi(window_)), client.right);
    SendMessageW(statusBar_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&width));
    rulePage_.FitColumnWidth();
}

void MainWindow::ShowAtStart(HWND window, int showCommand) {
    if (window == nullptr) {
        return;
    }
    // Shown first with the system's command; maximised only when the kept state says so and that
    // command left the window visible and not minimised.
    ShowWindow(window, showCommand);
    // self is read from GWLP_USERDATA, which must hold the MainWindow of this window.
    const auto* self = reinterpret_cast<const MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self->startMaximised_ && IsWindowVisible(window) && !IsIconic(window)) {
        ShowWindow(window, SW_SHOWMAXIMIZED);
    }
    UpdateWindow(window);
}

void MainWindow::OnCreated() {
    CheckMenuItem(GetMenu(window_), ids::kMenuAlwaysSkipRunning,
                  AlwaysSkipsRunningPrograms(core_) ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(GetMenu(window_), ids::kMenuGuardPersonalFiles,
                  GuardsPersonalFiles(core_) ? MF_CHECKED : MF_UNCHECKED);
    ShowCleaningMethod();
    // The purge and notice threads' handles are closed at once and never waited for; the purge
    // gets the quarantine days from the options.
    CloseHandle(
        CreateThread(nullptr, 0, QuarantinePurgeWorker, new int(ReadCleaningMethod(core_).days), 0, nullptr));
    SetStatus(status::kFirst);
    SetStatus(status::kStarting);
    // This handle is kept: OnDestroy waits for the initialisation before the core and the window
    // go.
    initialisation_ =
        CreateThread(nullptr, 0, InitialisationWorker, new InitialisationJob{window_, &core_}, 0, nullptr);
    CloseHandle(CreateThread(nullptr, 0, NoticeWorker, new NoticeJob{window_, noticeServer_}, 0, nullptr));
    detection_.Start();
}

void MainWindow::OnCommand(int id, int code) {
    // Disabled controls send nothing, but a posted command still arrives.
    if ((closeAfterRun_ && StartsNewWork(id)) || rulePage_.OnCommand(id, code)) {
        return;
    }
    switch (id) {
    case kFindCommand:
        FindRule();
        break;
    case IDCANCEL:
        rulePage_.ClearSearchIfFocused();
        break;
    case ids::kMenuDelete: {
        // After a deletion the shown list is refilled and the library is detected again.
        ShowDeleteRuleWindow(window_, core_, *this, rulePage_.SelectedRuleName(), [this] {
            RefreshShownRuleList();
            detection_.Start();
        });
        break;
    }
    case ids::kMenuImport:
    case ids::kImportPackages:
        // Only an imported library is detected again and announced; the rule list is refilled
        // after any import attempt.
        if (ImportPackage(core_, *this) == ImportOutcome::kLibraryImported) {
            announceApplying_ = true;
            detection_.Start();
        }
        RefreshShownRuleList();
        break;
    case ids::kMenuUpdateWinapp2:
    case ids::kDownloadWinapp2:
        // Does nothing while an update is already running.
        update_.Start();
        break;
    case ids::kBundledWinapp2:
        if (ImportBundledWinapp2(core_, *this)) {
            announceApplying_ = true;
            detection_.Start();
        }
        RefreshShownRuleList();
        break;
    case ids::kMenuRestore:
        // Restore is refused while a cleanup runs; its menu item is also grayed then.
        if (!cleanup_.Running()) {
            ShowRestoreWindow(window_, core_);
        }
        break;
    case ids::kMenuExit:
        // Exit takes the same path as the close box, including the question during a run.
        OnClose();
        break;
    case ids::kMenuLogFolder:
        OpenLogFolder();
        break;
    case ids::kMenuAlwaysSkipRunning:
        ToggleAlwaysSkipRunning();
        break;
    case ids::kMenuGuardPersonalFiles:
        ToggleGuardPersonalFiles();
        break;
    case ids::kMenuCleanByDeleting:
    case ids::kMenuCleanRecoverably:
        ChangeCleaningMethod(
            [id](CleaningMethod& method) { method.recoverable = id == ids::kMenuCleanRecoverably; });
        break;
    case ids::kMenuAuthor:
        ShowMessage(kAuthorCredit, "Tips");
        break;
    case ids::kMenuAbout:
        ShowMessage(kAboutText, "信息：");
        break;
    case ids::kMenuQuarantineDays + 0:
    case ids::kMenuQuarantineDays + 1:
    case ids::kMenuQuarantineDays + 2:
    case ids::kMenuQuarantineDays + 3:
    case ids::kMenuQuarantineDays + 4:
    case ids::kMenuQuarantineDays + 5:
        ChangeCleaningMethod([id](CleaningMethod& method) {
            // The day index is the id minus kMenuQuarantineDays: the base plus 3 picks 14 days.
            method.days = kQuarantineDayChoices[id - ids::kMenuQuarantineDays];
        });
        break;
    case ids::kMenuKeepList:
        ShowKeepListWindow(window_, core_);
        break;
    case ids::kMenuCookieKeep:
        ShowCookieKeepWindow(window_, core_, BrowserRootsOfThisUser());
        break;
    case ids::kAgeChoice:
        StoreAgeChoice();
        break;
    case ids::kClearLog:
        SetWindowTextW(cleanupLog_, L"");
        break;
    case ids::kRunCleanup:
        // Each press during a run queues one more run, which OnCleanupFinished starts one at a
        // time: two presses give queuedRuns_ 2 and two further runs.
        if (cleanup_.Running()) {
            ++queuedRuns_;
        } else {
            StartRun();
        }
        break;
    case ids::kAnalyse:
        StartCleanup(CleanupMode::Analyse);
        break;
    case ids::kStopCleanup:
        // Stop also drops the queued runs.
        queuedRuns_ = 0;
        cleanup_.RequestStop();
        break;
    case ids::kShowDetails:
        // The details window gets the shared report of the last analysis.
        if (cleanup_.LastAnalysis() != nullptr) {
            ShowDetailsWindow(window_, cleanup_.LastAnalysis());
        }
        break;
    case ids::kMachineWide:
        if (!cleanup_.Running()) {
            // Not while a cleanup runs; Start's pane line is appended and the buttons then reflect
            // the elevated run.
            AppendCleanupLog(machineWide_.Start(cleanup_.MachineWideNeeds()));
            EnableCleanupButtons();
        }
        break;
    default:
        break;
    }
}

void MainWindow::OnNotify(const NMHDR* header) {
    if (header->hwndFrom == tabs_) {
        const int page = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
        if (header->code == TCN_SELCHANGE) {
            ShowPage(page);
        } else if (header->code == NM_CLICK && page == 1) {
            // Every click on the tab strip while "应用程序" is current rebuilds the list.
            FillRuleList();
        }
    }
}

void MainWindow::FillRuleList() {
    rulePage_.Fill(winapp2_);
}

void MainWindow::FindRule() {
    // Switches to the rule page, filling it, only when another page is current.
    if (SendMessageW(tabs_, TCM_GETCURSEL, 0, 0) != 1) {
        SendMessageW(tabs_, TCM_SETCURSEL, 1, 0);
        ShowPage(1);
        FillRuleList();
    }
    rulePage_.FocusSearch();
}

void MainWindow::OnWinapp2Detected(std::shared_ptr<const Winapp2Catalog> catalog) {
    winapp2_ = std::move(catalog);
    // The applying line is written only when an update or import asked for it and the library has
    // entries; the flag is cleared either way.
    if (announceApplying_ && !winapp2_->library.entries.empty()) {
        AppendCleanupLog(
            ApplyingLine(winapp2_->ApplyingCount(), static_cast<int>(winapp2_->library.entries.size())));
    }
    announceApplying_ = false;
    RefreshShownRuleList();
}

void MainWindow::StartCleanup(CleanupMode mode) {
    cleanup_.Start(mode, {}, winapp2_);
    EnableCleanupButtons();
}

void MainWindow::StartRun() {
    // The rules of every running program go into the skip list unless the user chooses otherwise.
    const std::vector<RunningProgram> running =
        RunningProgramsOf(ReadRuleLibrary(core_, winapp2_), {}, RunningImageNames());
    std::vector<std::string> skip;
    for (const RunningProgram& program : running) {
        skip.push_back(program.rule);
    }
    // The question is asked only when some program is running and always-skip is off; with
    // always-skip on, those rules are skipped without asking.
    if (!running.empty() && !AlwaysSkipsRunningPrograms(core_)) {
        bool alwaysSkip = false;
        switch (AskAboutRunningPrograms(window_, running, alwaysSkip)) {
        case RunningChoice::Skip:
            if (alwaysSkip) {
                // Choosing always-skip saves the option and checks the menu item, so the next run
                // asks nothing.
                SetAlwaysSkipRunningPrograms(core_, true);
                CheckMenuItem(GetMenu(window_), ids::kMenuAlwaysSkipRunning, MF_CHECKED);
            }
            break;
        case RunningChoice::CleanAnyway:
            skip.clear();
            break;
        case RunningChoice::Cancel:
            // Cancel starts no run; when called from OnCleanupFinished, the buttons are still
            // refreshed afterwards.
            return;
        }
    }
    cleanup_.Start(CleanupMode::Clean, std::move(skip), winapp2_);
    EnableCleanupButtons();
}

// The menu item shows whether running programs are always passed over, and
// changes it back.
void MainWindow::ToggleAlwaysSkipRunning() {
    const bool always = !AlwaysSkipsRunningPrograms(core_);
    SetAlwaysSkipRunningPrograms(core_, always);
    CheckMenuItem(GetMenu(window_), ids::kMenuAlwaysSkipRunning, always ? MF_CHECKED : MF_UNCHECKED);
}

// Turning the guard off names what rules may then delete and asks first;
// turning it on asks nothing.
void MainWindow::ToggleGuardPersonalFiles() {
    const bool guard = !GuardsPersonalFiles(core_);
    // No is the default button, so Enter keeps the guard on.
    if (!guard && ShowMessageBox(window_, kStopGuardingQuestion, "警告",
                                 MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    SetGuardPersonalFiles(core_, guard);
    CheckMenuItem(GetMenu(window_), ids::kMenuGuardPersonalFiles, guard ? MF_CHECKED : MF_UNCHECKED);
}

void MainWindow::ChangeCleaningMethod(const std::function<void(CleaningMethod&)>& change) {
    // The method is read, changed by the caller's function, written back, and the menu checks are
    // then redrawn from the options.
    CleaningMethod method = ReadCleaningMethod(core_);
    change(method);
    WriteCleaningMethod(core_, method);
    ShowCleaningMethod();
}

// The chosen method and days are checked; days set in the options outside
// the choices leave every day item unchecked.
void MainWindow::ShowCleaningMethod() {
    const CleaningMethod method = ReadCleaningMethod(core_);
    const HMENU menu = GetMenu(window_);
    CheckMenuRadioItem(menu, ids::kMenuCleanByDeleting, ids::kMenuCleanRecoverably,
                       method.recoverable ? ids::kMenuCleanRecoverably : ids::kMenuCleanByDeleting,
                       MF_BYCOMMAND);
    for (std::size_t i = 0; i < std::size(kQuarantineDayChoices); ++i) {
        CheckMenuItem(menu, ids::kMenuQuarantineDays + static_cast<UINT>(i),
                      kQuarantineDayChoices[i] == method.days ? MF_CHECKED : MF_UNCHECKED);
    }
}

// The choices, and the days kept in the options when they are none of them;
// the kept days are selected.
void MainWindow::FillAgeChoice() {
    HWND box = GetDlgItem(window_, ids::kAgeChoice);
    const int stored = ReadAgeLimitDays(core_);
    // Example: kept days 14 give choices 0, 1, 7, 30, 14, shown as 全部, 1 天前, 7 天前, 30 天前, 14 天前,
    // with index 4 selected; ageChoices_ maps each combo index back to its days for
    // StoreAgeChoice.
    ageChoices_.assign(std::begin(kAgeChoices), std::end(kAgeChoices));
    if (std::find(ageChoices_.begin(), ageChoices_.end(), stored) == ageChoices_.end()) {
        ageChoices_.push_back(stored);
    }
    for (const int days : ageChoices_) {
        const std::string text = days == 0 ? "全部" : std::to_string(days) + " 天前";
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
    }
    const auto selected = std::find(ageChoices_.begin(), ageChoices_.end(), stored) - ageChoices_.begin();
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void MainWindow::StoreAgeChoice() {
    const LRESULT selected = SendMessageW(GetDlgItem(window_, ids::kAgeChoice), CB_GETCURSEL, 0, 0);
    // CB_ERR, which is negative, or an index beyond ageChoices_ writes nothing.
    if (selected < 0 || static_cast<std::size_t>(selected) >= ageChoices_.size()) {
        return;
    }
    const int days = ageChoices_[static_cast<std::size_t>(selected)];
    // Written only when it differs from the stored value.
    if (days != ReadAgeLimitDays(core_)) {
        WriteAgeLimitDays(core_, days);
    }
}

void MainWindow::OnCleanupFinished() {
    // This runs inside AsHandler, so setting destroyPending_ here destroys the window as soon as
    // it returns, and skips the queued runs and the button update.
    cleanup_.Finish();
    if (closeAfterRun_) {
        destroyPending_ = true;
        return;
    }
    if (queuedRuns_ > 0) {
        --queuedRuns_;
        // One queued run starts per finished run, and it asks about running programs again.
        StartRun();
    }
    EnableCleanupButtons();
}

// While the elevated run of the machine-wide part goes, the window starts no work of its own on the folder.
void MainWindow::EnableCleanupButtons() {
    // Run stays enabled during a cleanup so presses queue, but not during the elevated run; Stop
    // is enabled only during a cleanup, even while closing.
    const bool running = cleanup_.Running() || machineWide_.Running();
    const bool open = !closeAfterRun_;
    EnableWindow(GetDlgItem(window_, ids::kRunCleanup), open && !machineWide_.Running());
    EnableWindow(GetDlgItem(window_, ids::kAnalyse), open && !running);
    EnableWindow(GetDlgItem(window_, ids::kStopCleanup), cleanup_.Running());
    EnableWindow(GetDlgItem(window_, ids::kShowDetails),
                 open && !running && cleanup_.LastAnalysis() != nullptr);
    EnableWindow(GetDlgItem(window_, ids::kMachineWide),
                 open && !running && !cleanup_.MachineWideNeeds().empty());
    // The work-starting menu items and buttons turn gray once closing waits for a run.
    for (int item : {ids::kMenuImport, ids::kMenuDelete, ids::kMenuUpdateWinapp2}) {
        EnableMenuItem(GetMenu(window_), static_cast<UINT>(item), open ? MF_ENABLED : MF_GRAYED);
    }
    for (int button : {ids::kImportPackages, ids::kDownloadWinapp2, ids::kBundledWinapp2}) {
        EnableWindow(GetDlgItem(window_, button), open);
    }
    // A run may be moving files into the quarantine that a restore would read.
    EnableMenuItem(GetMenu(window_), ids::kMenuRestore, open && !running ? MF_ENABLED : MF_GRAYED);
}

// Closing during a run asks first; the window goes once the run has stopped.
void MainWindow::OnClose() {
    if (cleanup_.Working()) {
        // With closeAfterRun_ already set, a second close is ignored without asking.
        if (closeAfterRun_ || ShowMessageBox(window_, kStopAndCloseQuestion, "Zephon Cleaner",
                                             MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;
        }
        if (cleanup_.Working()) { // it may have ended while the question was open
            closeAfterRun_ = true;
            queuedRuns_ = 0;
            cleanup_.RequestStop();
            EnableCleanupButtons();
            return;
        }
    }
    // AsHandler destroys the window once the outermost handler returns.
    destroyPending_ = true;
}

// The session may end the process at any moment once these messages are
// answered: the run stops as "停止" stops it, and its end, which closes the
// record, is awaited here.
void MainWindow::StopForEndOfSession() {
    // Queued runs are dropped first, so the stopped run is not followed by another.
    queuedRuns_ = 0;
    if (answeringWorker_ > 0) {
        // Inside a call of the worker (a message box of the run): the worker
        // waits for that call, so it is only told to stop.
        cleanup_.RequestStop();
        return;
    }
    cleanup_.StopAndWaitForEnd();
}

void MainWindow::OpenLogFolder() {
    const std::string folder = core_.PathOf(paths::kLogDir);
    // Created first so the shell has a folder to open even before any run has written one.
    CreateOneDirectory(folder);
    ShellExecuteW(window_, L"open", ToWide(folder).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void MainWindow::RefreshShownRuleList() {
    // Refilled only while the rule page is current; otherwise a later click on the tab strip with
    // that page current fills it.
    if (SendMessageW(tabs_, TCM_GETCURSEL, 0, 0) == 1) {
        FillRuleList();
    }
}

void MainWindow::OnDestroy() {
    // A run still going when the window goes (the system ends the session)
    // is stopped at its next file or line.
    cleanup_.StopAndWait();
    // Waits for a library download that is still going.
    update_.Finish();
    // The start-up work uses the core object and this window, which go away
    // after this; it takes a moment, so it is finished rather than cut off.
    if (initialisation_ != nullptr) {
        WaitAnsweringSentMessages(initialisation_);
        CloseHandle(initialisation_);
        initialisation_ = nullptr;
    }
    // The window and its controls still exist here, so the status can still be set and the
    // placement read and kept.
    SetStatus(status::kClosing);
    KeepPlacement(window_, core_);
    DeleteOneFile(core_.PathOf(paths::kListPositions));
}

void MainWindow::ShowPage(int page) {
    // Every page but the chosen one is hidden; the rule page follows through SetShown.
    for (int i = 0; i < 3; ++i) {
        for (HWND control : pages_[i]) {
            ShowWindow(control, i == page ? SW_SHOW : SW_HIDE);
        }
    }
    rulePage_.SetShown(page == 1);
}

void MainWindow::ShowMessage(const std::string& text, const std::string& caption) {
    ShowMessageBox(window_, text, caption, MB_OK);
}

void MainWindow::ShowTimedMessage(const std::string& text, const std::string& caption) {
    TimedMessageBox(text, 0, caption, window_);
}

void MainWindow::SetStatus(const std::string& text) {
    SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
}

void MainWindow::AppendCleanupLog(const std::string& text) {
    // Puts an empty selection at the end and replaces it, which appends without resetting the text
    // or scrolling back to the top.
    const int end = GetWindowTextLengthW(cleanupLog_);
    SendMessageW(cleanupLog_, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(cleanupLog_, EM_SCROLLCARET, 0, 0);
    SendMessageW(cleanupLog_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
}

void MainWindow::CopyToClipboard(const std::string& text) {
    if (!OpenClipboard(window_)) {
        return;
    }
    EmptyClipboard();
    // Moveable memory with room for the terminator; once SetClipboardData succeeds the clipboard
    // owns it, and on any failure it is freed here.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (void* bytes = GlobalLock(memory)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            // The bytes are offered as CF_TEXT unchanged.
            if (SetClipboardData(CF_TEXT, memory) == nullptr) {
                GlobalFree(memory);
            }
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

std::string MainWindow::ChooseOpenFile() {
    // Packages first, libraries second; every file last, so that a wrong extension can still be chosen and
    // refused.
    return ChooseFileToOpen(
        window_,
        {{"规则包 (*.zcp)", L"*.zcp"}, {"Winapp2 规则库 (*.ini)", L"*.ini"}, {"所有文件 (*.*)", L"*.*"}});
}

void MainWindow::ShowLoadPasswordWindow() {
    RunLoadPasswordWindow(window_, core_);
}

} // namespace zc
