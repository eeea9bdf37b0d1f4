// Holds one hidden window for as long as the tests run. Wine ends its desktop
// process whenever no program has a window and starts it again for the next
// one; a test that opens its first window while that happens can wait for
// minutes. With this window open, the desktop stays.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ZcKeepDesktop";
    if (RegisterClassW(&windowClass) == 0 ||
        CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                        instance, nullptr) == nullptr) {
        return 1;
    }
    // Messages sent to every top-level window are answered.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
