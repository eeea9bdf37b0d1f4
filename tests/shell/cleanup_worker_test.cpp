// The worker behind "执行应用清理" and "分析", reporting to a window of the
// test's own that carries out its calls as the main window does.
#include "cleaner/shell/cleanup_worker.h"
#include "cleaner/shell/window_thread_interface.h"
#include "tests/script/rule_installer.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zc {
namespace {

bool finished = false; // kCleanupFinished arrived

LRESULT CALLBACK AnsweringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallOnWindowThread) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    if (message == kCleanupFinished) {
        finished = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class CleanupWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = AnsweringProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZcCleanupWorkerTest";
        RegisterClassW(&windowClass);
        window_ = CreateWindowW(L"ZcCleanupWorkerTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        core_.CreateLayout();
        testing::InstallRule(core_, "Echo", "ECHO once");
    }
    void TearDown() override { DestroyWindow(window_); }

    // Starts the worker and waits, answering its calls, until it has ended.
    void RunToTheEnd(CleanupWorker& worker, CleanupMode mode) {
        finished = false;
        worker.Start(mode);
        ASSERT_TRUE(testing::WaitUntil([] { return finished; }));
        worker.Finish();
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    testing::RecordingUserInterface ui_;
    HWND window_ = nullptr;
};

// The list of an analysis may be long: a new analysis frees the last one on
// its own thread, before it reports anything, while the window's thread
// answers nothing. A run keeps the last analysis.
TEST_F(CleanupWorkerTest, ANewAnalysisFreesTheLastOneOnTheWorker) {
    CleanupWorker worker(window_, core_, ui_);
    EXPECT_EQ(worker.LastAnalysis(), nullptr);
    RunToTheEnd(worker, CleanupMode::Analyse);
    ASSERT_NE(worker.LastAnalysis(), nullptr);
    EXPECT_EQ(ui_.cleanupLog.find("[INFO][Echo]once\r\n"), 0u) << ui_.cleanupLog;

    RunToTheEnd(worker, CleanupMode::Clean);
    const std::weak_ptr<const CleanupReport> first = worker.LastAnalysis();
    ASSERT_FALSE(first.expired()) << "a run keeps the last analysis";

    finished = false;
    worker.Start(CleanupMode::Analyse);
    EXPECT_EQ(worker.LastAnalysis(), nullptr);
    bool freed = false;
    for (int wait = 0; wait < 1000 && !(freed = first.expired()); ++wait) {
        Sleep(10); // no message is answered meanwhile
    }
    EXPECT_TRUE(freed);
    ASSERT_TRUE(testing::WaitUntil([] { return finished; }));
    worker.Finish();
    EXPECT_NE(worker.LastAnalysis(), nullptr);
}

} // namespace
} // namespace zc
