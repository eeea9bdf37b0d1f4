/*
 * Fakes a key press in a window of the test process. Shift and Ctrl are set in the thread's
 * keyboard state, the key is posted, the queue is drained through the given dispatch, and the
 * modifiers are cleared again.
 */
#include "tests/support/keyboard.h"

#include "platform/window_object.h"

namespace zc::testing {
namespace {

void HoldModifiers(bool shift, bool control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit 0x80 marks a key as down; all other keys keep their state.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
}

template <typename Dispatch>
HWND Press(HWND window, WPARAM key, bool shift, bool control, Dispatch dispatch) {
    HoldModifiers(shift, control);
    HWND target = GetFocus() != nullptr ? GetFocus() : window;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // Repeat count 1, with the previous-state and transition bits set as every key-up carries
    // them.
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    MSG message{};
    // Dispatches everything queued, including messages posted while handling the key, before the
    // modifiers are released.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        dispatch(message);
    }
    HoldModifiers(false, false);
    return GetFocus();
}

} // namespace

HWND PressKey(HWND window, WPARAM key, bool shift, bool control) {
    return Press(window, key, shift, control,
                 [window](MSG& message) { DispatchMainWindowMessage(window, message); });
}

HWND PressDialogKey(HWND window, WPARAM key, bool shift) {
    return Press(window, key, shift, false, [window](MSG& message) {
        // When the window is gone or IsDialogMessageW does not take the message, it is translated
        // and dispatched the usual way.
        if (!IsWindow(window) || !IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    });
}

} // namespace zc::testing
