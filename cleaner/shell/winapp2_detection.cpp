/*
 * Runs each catalog detection on a thread of its own and hands the result to the window in a
 * posted message tagged with a generation number. Only the catalog of the newest detection is
 * adopted.
 */
#include "cleaner/shell/winapp2_detection.h"

namespace zc {
namespace {

struct DetectionJob {
    HWND window;
    const CleanerCore* core;
    unsigned generation;
};

// The job is copied and freed at once. The catalog travels as a heap-allocated shared_ptr that the
// message owns, and it is freed here only when the post fails.
DWORD WINAPI Detect(LPVOID argument) {
    const DetectionJob job = *static_cast<DetectionJob*>(argument);
    delete static_cast<DetectionJob*>(argument);
    auto* catalog = new std::shared_ptr<const Winapp2Catalog>(LoadWinapp2Catalog(*job.core, true));
    if (!PostMessageW(job.window, kWinapp2Detected, job.generation, reinterpret_cast<LPARAM>(catalog))) {
        delete catalog;
    }
    return 0;
}

} // namespace

Winapp2Detection::~Winapp2Detection() {
    for (HANDLE thread : threads_) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

void Winapp2Detection::Start() {
    ++started_;
    auto* job = new DetectionJob{window_, &core_, started_};
    if (HANDLE thread = CreateThread(nullptr, 0, Detect, job, 0, nullptr)) {
        threads_.push_back(thread);
    } else {
        delete job;
        finished_ = started_;
    }
}

// The carried pointer is freed on every path. A stale generation, say 2 while started_ is 3,
// yields nothing and leaves finished_ unchanged.
std::shared_ptr<const Winapp2Catalog> Winapp2Detection::Take(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<std::shared_ptr<const Winapp2Catalog>> carried(
        reinterpret_cast<std::shared_ptr<const Winapp2Catalog>*>(lParam));
    if (static_cast<unsigned>(wParam) != started_) {
        return nullptr;
    }
    finished_ = started_;
    return *carried;
}

} // namespace zc
