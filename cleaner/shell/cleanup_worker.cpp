#include "cleaner/shell/cleanup_worker.h"

#include "cleaner/shell/window_thread_interface.h"
#include "platform/window_object.h"

#include <utility>

namespace zc {

CleanupWorker::~CleanupWorker() {
    StopAndWait();
}

void CleanupWorker::Start(CleanupMode mode, std::vector<std::string> skip) {
    if (Running()) {
        return;
    }
    mode_ = mode;
    skip_ = std::move(skip);
    stop_ = false;
    ended_ = false;
    report_ = {};
    thread_ = CreateThread(nullptr, 0, Work, this, 0, nullptr);
}

DWORD WINAPI CleanupWorker::Work(LPVOID argument) {
    auto* self = static_cast<CleanupWorker*>(argument);
    {
        WindowThreadInterface ui(self->window_, self->ui_);
        CleanupReport report = RunCleanup(self->core_, ui, {self->mode_, &self->stop_, {}, self->skip_});
        // Only an analysis is kept, for its details; the list of a run, which
        // may hold many thousands of paths, is freed here rather than on the
        // window's thread.
        if (self->mode_ == CleanupMode::Analyse) {
            self->report_ = std::move(report);
        }
    }
    self->ended_ = true;
    PostMessageW(self->window_, kCleanupFinished, 0, 0);
    return 0;
}

CleanupReport CleanupWorker::Finish() {
    if (thread_ != nullptr) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    return std::move(report_);
}

void CleanupWorker::StopAndWaitForEnd() {
    if (thread_ != nullptr) {
        RequestStop();
        WaitAnsweringSentMessages(thread_);
    }
}

void CleanupWorker::StopAndWait() {
    StopAndWaitForEnd();
    Finish();
}

} // namespace zc
