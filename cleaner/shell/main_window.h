#pragma once
// The cleaner's main window: three tab pages, the menu bar and the status pane.
#include "cleaner/shell/cleanup_worker.h"
#include "cleaner/shell/machine_wide_run.h"
#include "cleaner/shell/library_update.h"
#include "cleaner/shell/rule_page.h"
#include "cleaner/shell/winapp2_detection.h"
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
    // noticeServer: scheme, host and optional port of the server of the start-up notices;
    // winapp2Url: the address "更新 Winapp2 规则库" downloads the library from.
    static HWND Create(HINSTANCE instance, const CleanerCore& core, const std::string& noticeServer,
                       const std::string& winapp2Url = {});
    // Shows the window for the show command the program was started with
    // (which the system may take from the program that started it), then
    // maximised when it was maximised as it closed last time, unless it was
    // asked for minimised or hidden.
    static void ShowAtStart(HWND window, int showCommand);

    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowTimedMessage(const std::string& text, const std::string& caption) override;
    void SetStatus(const std::string& text) override;
    void AppendCleanupLog(const std::string& text) override;
    void CopyToClipboard(const std::string& text) override;
    std::string ChooseOpenFile() override;
    void ShowLoadPasswordWindow() override;

  private:
    MainWindow(HWND window, const CleanerCore& core, std::string noticeServer, std::string winapp2Url)
        : window_(window), core_(core), noticeServer_(std::move(noticeServer)), cleanup_(window, core, *this),
          machineWide_(window, core), rulePage_(window, core, *this), detection_(window, core),
          update_(window, core, *this, std::move(winapp2Url)) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs a handler that may open a modal loop; see runningHandlers_.
    LRESULT AsHandler(const std::function<void()>& handler);
    template <typename Object, typename Make>
    friend LRESULT RouteToWindowObject(HWND, UINT, WPARAM, LPARAM, Make);

    void CreateControls();
    void FitLayout();
    void FitToClientArea();
    void OnCreated();
    void OnCommand(int id, int code);
    void OnNotify(const NMHDR* header);
    void OnClose();
    void StopForEndOfSession();
    void OnDestroy();
    void ShowPage(int page);
    void StartCleanup(CleanupMode mode);
    // A run, after the question about running programs; nothing when cancelled.
    void StartRun();
    void ToggleAlwaysSkipRunning();
    void ToggleGuardPersonalFiles();
    void ChangeCleaningMethod(const std::function<void(CleaningMethod&)>& change);
    void ShowCleaningMethod();
    void FillAgeChoice();
    // Keeps the age chosen on "清理" in the options.
    void StoreAgeChoice();
    void OnCleanupFinished();
    // Also what starts new work, which nothing does once the window is closing.
    void EnableCleanupButtons();
    void OpenLogFolder();
    // Rebuilds the rule list when its page is the one shown.
    void RefreshShownRuleList();
    // The rules of the packages, then the Winapp2 entries.
    void FillRuleList();
    // Ctrl+F: "应用程序" with the cursor in its search box.
    void FindRule();
    // A new catalog of the Winapp2 library has been detected.
    void OnWinapp2Detected(std::shared_ptr<const Winapp2Catalog> catalog);

    HWND window_;
    const CleanerCore& core_;
    const std::string noticeServer_;
    HWND tabs_ = nullptr;
    HWND statusBar_ = nullptr;
    HANDLE initialisation_ = nullptr; // the start-up worker
    HWND cleanupLog_ = nullptr;
    std::vector<HWND> pages_[3]; // the controls of "应用程序" are the rule page's
    CleanupWorker cleanup_;
    MachineWideRun machineWide_;
    RulePage rulePage_;
    Winapp2Detection detection_;
    LibraryUpdate update_;
    // The Winapp2 library as last detected; never null once the window is created.
    std::shared_ptr<const Winapp2Catalog> winapp2_ = std::make_shared<const Winapp2Catalog>();
    // The pane says how many entries apply once the detection after an import ends.
    bool announceApplying_ = false;
    std::vector<int> ageChoices_; // the days of each item of the age choice
    int queuedRuns_ = 0;          // clicks on "执行应用清理" during a run
    bool closeAfterRun_ = false;  // the window closes when the run has stopped
    int answeringWorker_ = 0;     // calls of the worker this thread is inside
    // A handler's modal loop (a message box, the file dialog, a window of
    // its own) handles other messages, the run's end among them. The window
    // is destroyed only once the outermost handler has returned, so that no
    // handler goes on with a destroyed window.
    int runningHandlers_ = 0;
    bool destroyPending_ = false;
    bool startMaximised_ = false; // as the window closed last time
};

} // namespace zc
