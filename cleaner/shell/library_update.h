#pragma once
// "更新 Winapp2 规则库": the download and the check of the library on a
// worker thread, which reaches the window through WindowThreadInterface and
// posts kWinapp2Updated when it ends (wParam 1 when the library was replaced).
#include "cleaner/store/cleaner_core.h"
#include "cleaner/util/user_interface.h"

#include <windows.h>

#include <string>

namespace zc {

inline constexpr UINT kWinapp2Updated = WM_APP + 4;

class LibraryUpdate {
  public:
    LibraryUpdate(HWND window, const CleanerCore& core, UserInterface& windowInterface, std::string url)
        : window_(window), core_(core), ui_(windowInterface), url_(std::move(url)) {}
    LibraryUpdate(const LibraryUpdate&) = delete;
    LibraryUpdate& operator=(const LibraryUpdate&) = delete;
    // Waits for a download still going, answering the calls it makes on the window.
    ~LibraryUpdate() { Finish(); }

    bool Running() const { return thread_ != nullptr; }
    // Nothing when one is running already.
    void Start();
    // After kWinapp2Updated, or when the window goes.
    void Finish();

  private:
    static DWORD WINAPI Work(LPVOID self);

    HWND window_;
    const CleanerCore& core_;
    UserInterface& ui_;
    const std::string url_;
    HANDLE thread_ = nullptr;
};

} // namespace zc
