#include "tests/support/keyboard.h"

#include "platform/window_object.h"

namespace zc::testing {
namespace {

void HoldModifiers(bool shift, bool control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
}

} // namespace

HWND PressKey(HWND window, WPARAM key, bool shift, bool control) {
    HoldModifiers(shift, control);
    HWND target = GetFocus() != nullptr ? GetFocus() : window;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMainWindowMessage(window, message);
    }
    HoldModifiers(false, false);
    return GetFocus();
}

} // namespace zc::testing
