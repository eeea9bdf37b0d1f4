#pragma once
// The display scale of the programs an end-to-end scenario starts, as Wine
// takes it from the registry value LogPixels.
#include "tests/e2e/step.h"

#include <windows.h>

namespace zc::e2e {

inline constexpr const wchar_t* kDesktopKey = L"Control Panel\\Desktop";

// The DPI that programs started while the object lives take from the
// registry; the value it had before is put back afterwards.
class ScreenDpi {
  public:
    explicit ScreenDpi(int dpi) {
        DWORD size = sizeof(previous_);
        hadValue_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr,
                                 &previous_, &size) == ERROR_SUCCESS;
        Write(static_cast<DWORD>(dpi));
    }
    ~ScreenDpi() {
        if (hadValue_) {
            Write(previous_);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
        }
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

  private:
    static void Write(DWORD dpi) {
        Require(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof(dpi)) ==
                    ERROR_SUCCESS,
                "LogPixels could not be written");
    }
    DWORD previous_ = 0;
    bool hadValue_ = false;
};

} // namespace zc::e2e
