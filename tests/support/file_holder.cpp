// A program that holds a file open as another program would, sharing it for
// reading only, so that every open of it for deletion meets a sharing
// violation; it writes the marker file once the file is open and holds it
// until it is ended. Usage: zc_file_holder.exe <file> <marker>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        return 2;
    }
    const HANDLE held = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        return 1;
    }
    const HANDLE marker = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker == INVALID_HANDLE_VALUE) {
        return 1;
    }
    CloseHandle(marker);
    Sleep(300000);
    CloseHandle(held);
    return 0;
}
