#pragma once
// Plumbing shared by the programs' top-level windows.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

namespace zc {

// Routes a window's messages to its state object kept in GWLP_USERDATA. The
// object comes from makeObject(window, creation parameter) on WM_NCCREATE,
// answers through its Handle(message, wParam, lParam) and is deleted after
// WM_NCDESTROY.
template <typename Object, typename Make>
LRESULT RouteToWindowObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Make makeObject) {
    auto* self = reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = makeObject(window, reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const LRESULT result = self->Handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete self;
    }
    return result;
}

// The state object of a window whose creation parameter it is: stored on
// WM_NCCREATE, read back on every later message (nullptr before).
template <typename State> State* AttachedState(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    return reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Registers a window class with the arrow cursor, the program's icon and the
// given background colour; registering it again does no harm.
inline void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                                int backgroundColour = COLOR_WINDOW) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColour + 1));
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

// Ctrl+Tab and Ctrl+Shift+Tab: the window's tab control shows the next or
// previous page, and tells the window as a click on that tab does. A focus
// left on the page that went away moves to the tab control.
inline void SwitchPageByKeyboard(HWND window, bool backwards) {
    HWND tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
    const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    if (tabs == nullptr || count == 0) {
        return;
    }
    const auto current = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
    const int next = (current + (backwards ? count - 1 : 1)) % count;
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
    for (UINT code : {static_cast<UINT>(TCN_SELCHANGE), static_cast<UINT>(NM_CLICK)}) {
        NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), code};
        SendMessageW(window, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    if (!IsWindowVisible(GetFocus())) {
        SetFocus(tabs);
    }
}

// The command Ctrl+F sends a main window.
inline constexpr int kFindCommand = 0x7F00;

// One message of a main window's loop. Tab and Shift+Tab move the focus
// between the controls with WS_TABSTOP, Ctrl+Tab and Ctrl+Shift+Tab switch
// pages, Enter in a one-line box sends IDOK to the window (which no command
// uses), Ctrl+F sends kFindCommand and Esc sends IDCANCEL and nothing else:
// a multi-line box would otherwise close the window with it.
inline void DispatchMainWindowMessage(HWND window, MSG& message) {
    const bool ours = message.hwnd == window || IsChild(window, message.hwnd);
    const bool escape =
        (message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_ESCAPE;
    if (escape && ours) {
        if (message.message == WM_KEYDOWN) {
            SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
        }
        return;
    }
    if (ours && message.message == WM_KEYDOWN && message.wParam == 'F' && GetKeyState(VK_CONTROL) < 0) {
        SendMessageW(window, WM_COMMAND, kFindCommand, 0);
        return;
    }
    if (ours && message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        SwitchPageByKeyboard(window, GetKeyState(VK_SHIFT) < 0);
        return;
    }
    if (!IsDialogMessageW(window, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Answer to WM_NEXTDLGCTL, which a multi-line box sends its parent for Tab:
// the focus moves to the named control, or to the next (wParam 0) or
// previous control with WS_TABSTOP; a box's text is selected as Tab does.
inline void MoveFocusAsTabDoes(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                    : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
    if (next == nullptr) {
        return;
    }
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(next, EM_SETSEL, 0, -1);
    }
    SetFocus(next);
}

// The top-level window of the class that the owner owns; nothing when there
// is none. Other programs may show windows of the same class.
inline HWND FindOwnedWindow(HWND owner, const wchar_t* className) {
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
        if (GetWindow(window, GW_OWNER) == owner) {
            return window;
        }
    }
    return nullptr;
}

// Waits for the thread to end while answering the messages it sends to this
// thread's windows, so that a worker reporting to a window can finish.
inline void WaitAnsweringSentMessages(HANDLE thread) {
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// Shows a modal window with the focus in the control and runs its loop until
// the window is destroyed; the owner is disabled meanwhile and active again
// afterwards. A WM_QUIT met on the way is passed on to the outer loop.
inline void RunModalWindow(HWND owner, HWND window, HWND focus) {
    EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    SetFocus(focus);
    MSG message{};
    while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
    }
}

// Runs the message loop of the shown main window until it is destroyed;
// returns the exit code (1 when there is no window).
inline int RunMainLoop(HWND window) {
    if (window == nullptr) {
        return 1;
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMainWindowMessage(window, message);
    }
    return static_cast<int>(message.wParam);
}

// Shows the main window and runs its message loop.
inline int RunMainWindow(HWND window, int showCommand) {
    if (window != nullptr) {
        ShowWindow(window, showCommand);
        UpdateWindow(window);
    }
    return RunMainLoop(window);
}

} // namespace zc
