/*
 * Runs a Winapp2 library update on its own thread, which reports status through
 * WindowThreadInterface and posts kWinapp2Updated; Finish then waits for the thread and releases
 * its handle.
 */
#include "cleaner/shell/library_update.h"

#include "cleaner/library/winapp2_update.h"
#include "cleaner/shell/window_thread_interface.h"
#include "platform/window_object.h"

namespace zc {

void LibraryUpdate::Start() {
    if (Running()) {
        return;
    }
    // The handle stays set until Finish, so Running is still true after the thread ends and a
    // second Start before then does nothing.
    thread_ = CreateThread(nullptr, 0, Work, this, 0, nullptr);
}

DWORD WINAPI LibraryUpdate::Work(LPVOID argument) {
    auto* self = static_cast<LibraryUpdate*>(argument);
    WindowThreadInterface ui(self->window_, self->ui_);
    ui.SetStatus("[系统状态]正在下载 Winapp2 规则库...");
    const bool replaced = UpdateWinapp2(self->core_, ui, self->url_);
    ui.SetStatus("[系统状态]待命Ing...");
    PostMessageW(self->window_, kWinapp2Updated, replaced ? 1 : 0, 0);
    return 0;
}

void LibraryUpdate::Finish() {
    if (thread_ == nullptr) {
        return;
    }
    WaitAnsweringSentMessages(thread_);
    CloseHandle(thread_);
    thread_ = nullptr;
}

} // namespace zc
