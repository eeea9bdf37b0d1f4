#pragma once
// Two small whole numbers (16 bits each) kept as one property of a window:
// what belongs to a control or a window rather than to a window's object.
#include <windows.h>

namespace zc {

inline void SetPairProperty(HWND window, const wchar_t* name, int low, int high) {
    SetPropW(window, name, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(MAKELONG(low, high))));
}

// {0, 0} when the window has no such property.
inline POINT PairProperty(HWND window, const wchar_t* name) {
    const auto value = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(window, name)));
    return POINT{static_cast<short>(LOWORD(value)), static_cast<short>(HIWORD(value))};
}

} // namespace zc
