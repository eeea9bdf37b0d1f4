#pragma once
// The cleaner's main window: three tab pages, the menu bar and the status pane.
#include "cleaner/shell/cleanup_worker.h"
#include "cleaner/shell/rule_list_view.h"
#include "cleaner/store/cleaner_core.h"
#include "cleaner/store/config_values.h"
#include "cleaner/util/user_interface.h"

#include "platform/window_object.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zc {

inline constexpr const wchar_t* kMainWindowClass = L"ZephonCleanerMain";

class MainWindow : public UserInterface {
  public:
    // noticeServer: scheme, host and optional port of the server of the start-up notices.
    static HWND Create(HINSTANCE instance, const CleanerCore& core, const std::string& noticeServer);

    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowTimedMessage(const std::string& text, const std::string& caption) override;
    void SetStatus(const std::string& text) override;
    void AppendCleanupLog(const std::string& text) override;
    void CopyToClipboard(const std::string& text) override;
    std::string ChooseOpenFile() override;
    void ShowLoadPasswordWindow() override;

  private:
    MainWindow(HWND window, const CleanerCore& core, std::string noticeServer)
        : window_(window), core_(core), noticeServer_(std::move(noticeServer)), cleanup_(window, core, *this) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs a handler that may open a modal loop; see runningHandlers_.
    LRESULT AsHandler(const std::function<void()>& handler);
    template <typename Object, typename Make>
    friend LRESULT RouteToWindowObject(HWND, UINT, WPARAM, LPARAM, Make);

    void CreateControls();
    void FitLayout();
    void OnCreated();
    void OnCommand(int id);
    void OnNotify(const NMHDR* header);
    void OnClose();
    void StopForEndOfSession();
    void OnDestroy();
    void ShowPage(int page);
    void StartCleanup(CleanupMode mode);
    // A run, after the question about running programs; nothing when cancelled.
    void StartRun();
    void ToggleAlwaysSkipRunning();
    void ChangeCleaningMethod(const std::function<void(CleaningMethod&)>& change);
    void ShowCleaningMethod();
    void OnCleanupFinished();
    // Also what starts new work, which nothing does once the window is closing.
    void EnableCleanupButtons();
    void OpenLogFolder();
    // Rebuilds the rule list when its page is the one shown.
    void RefreshShownRuleList();

    HWND window_;
    const CleanerCore& core_;
    const std::string noticeServer_;
    HWND tabs_ = nullptr;
    HWND statusBar_ = nullptr;
    HANDLE initialisation_ = nullptr; // the start-up worker
    HWND cleanupLog_ = nullptr;
    RuleListView ruleList_;
    std::vector<HWND> pages_[3];
    CleanupWorker cleanup_;
    int queuedRuns_ = 0;        // clicks on "执行应用清理" during a run
    bool closeAfterRun_ = false; // the window closes when the run has stopped
    int answeringWorker_ = 0; // calls of the worker this thread is inside
    // A handler's modal loop (a message box, the file dialog, a window of
    // its own) handles other messages, the run's end among them. The window
    // is destroyed only once the outermost handler has returned, so that no
    // handler goes on with a destroyed window.
    int runningHandlers_ = 0;
    bool destroyPending_ = false;
};

} // namespace zc
