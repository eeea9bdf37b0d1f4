// Stands for a DLL that someone placed beside the program under the name of a
// system library: when it is loaded, it leaves the file "planted-dll-loaded"
// in its own folder.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH] = {};
        const std::wstring module(path, GetModuleFileNameW(instance, path, MAX_PATH));
        const std::wstring marker = module.substr(0, module.find_last_of(L'\\') + 1) + L"planted-dll-loaded";
        HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    return TRUE;
}
