/*
 * Starts one worker thread per run, which runs the cleanup against the core, reports through an
 * interface that passes calls to the window's thread, and then posts kCleanupFinished. Finish runs
 * on the window's thread after that message. It joins the thread and moves what the worker
 * produced into the fields the window reads. The worker writes only the new* fields, and Finish
 * reads them only after the thread has ended.
 */
#include "cleaner/shell/cleanup_worker.h"

#include "cleaner/shell/window_thread_interface.h"
#include "platform/user_profiles.h"
#include "platform/window_object.h"

#include <utility>

namespace zc {

CleanupWorker::~CleanupWorker() {
    StopAndWait();
}

void CleanupWorker::Start(CleanupMode mode, std::vector<std::string> skip,
                          std::shared_ptr<const Winapp2Catalog> winapp2) {
    if (Running()) {
        return;
    }
    mode_ = mode;
    skip_ = std::move(skip);
    winapp2_ = std::move(winapp2);
    stop_ = false;
    ended_ = false;
    if (mode == CleanupMode::Analyse) {
        // The previous analysis leaves lastAnalysis_ here, so LastAnalysis is empty while this one
        // runs, and the worker thread is the one that frees it.
        replacedAnalysis_ = std::move(lastAnalysis_);
    }
    thread_ = CreateThread(nullptr, 0, Work, this, 0, nullptr);
}

DWORD WINAPI CleanupWorker::Work(LPVOID argument) {
    auto* self = static_cast<CleanupWorker*>(argument);
    self->replacedAnalysis_.reset();
    {
        WindowThreadInterface ui(self->window_, self->ui_);
        CleanupReport report = RunCleanup(
            self->core_, ui, {self->mode_, &self->stop_, {}, self->skip_, self->winapp2_, std::nullopt});
        self->newMachineWide_ = MachineWideRequestOf(report, UserProfileFolders());
        // Only an analysis is kept, for its details; the list of a run is
        // freed here rather than on the window's thread.
        if (self->mode_ == CleanupMode::Analyse) {
            self->newAnalysis_ = std::make_shared<const CleanupReport>(std::move(report));
        }
    }
    // Set before the post, so Working turns false exactly when kCleanupFinished is on its way.
    self->ended_ = true;
    PostMessageW(self->window_, kCleanupFinished, 0, 0);
    return 0;
}

void CleanupWorker::Finish() {
    if (thread_ == nullptr) {
        return;
    }
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    if (newAnalysis_ != nullptr) {
        lastAnalysis_ = std::move(newAnalysis_);
    }
    // Moved even when empty, so MachineWideNeeds always follows the run that just ended.
    machineWide_ = std::move(newMachineWide_);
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
