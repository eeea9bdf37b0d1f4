#pragma once
// Reads the Winapp2 library and finds which entries apply on this machine on
// a worker thread, at start-up and after each change of the library; the
// window adopts the newest catalog when kWinapp2Detected arrives.
#include "cleaner/library/winapp2_catalog.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace zc {

inline constexpr UINT kWinapp2Detected = WM_APP + 3;

class Winapp2Detection {
  public:
    Winapp2Detection(HWND window, const CleanerCore& core) : window_(window), core_(core) {}
    Winapp2Detection(const Winapp2Detection&) = delete;
    Winapp2Detection& operator=(const Winapp2Detection&) = delete;
    // Waits for the threads still working.
    ~Winapp2Detection();

    void Start();
    // On kWinapp2Detected: the catalog the message carries when it is the
    // newest one started, else nothing (an older detection that ended late).
    std::shared_ptr<const Winapp2Catalog> Take(WPARAM wParam, LPARAM lParam);
    bool Working() const { return finished_ != started_; }

  private:
    HWND window_;
    const CleanerCore& core_;
    unsigned started_ = 0;
    unsigned finished_ = 0;
    std::vector<HANDLE> threads_;
};

} // namespace zc
