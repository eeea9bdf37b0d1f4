// What the install test asks of Windows itself, from inside the Wine prefix:
//   install_probe idle EXE        starts the installed cleaner in its folder,
//                                 waits until its status pane is idle, closes it
//   install_probe products CODE   prints the version of every installed product
//                                 of the upgrade code, one a line
#include "cleaner/shell/command_ids.h"
#include "tests/support/window_driver.h"

#include <windows.h>
#include <msi.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kPatienceMs = 60000;

int StartsAndReachesIdle(const std::string& exe) {
    const std::string folder = exe.substr(0, exe.find_last_of('\\'));
    zc::testing::RunningProgram program(exe, folder);
    if (!program.Started()) {
        std::printf("%s did not start\n", exe.c_str());
        return 1;
    }
    HWND window = program.WaitForWindow(L"ZephonCleanerMain", kPatienceMs);
    if (window == nullptr) {
        std::printf("the main window did not appear\n");
        return 1;
    }
    HWND status = GetDlgItem(window, zc::ids::kStatusBar);
    if (!zc::testing::WaitUntil([&] { return zc::testing::TextOf(status) == "[系统状态]待命Ing..."; },
                                kPatienceMs)) {
        std::printf("the status pane did not become idle\n");
        return 1;
    }
    return program.CloseAndWait(window, kPatienceMs) ? 0 : 1;
}

int PrintProductVersions(const std::string& upgradeCode) {
    const std::wstring code(upgradeCode.begin(), upgradeCode.end());
    wchar_t product[39];
    for (DWORD i = 0; MsiEnumRelatedProductsW(code.c_str(), 0, i, product) == ERROR_SUCCESS; ++i) {
        wchar_t version[64];
        DWORD size = sizeof(version) / sizeof(version[0]);
        if (MsiGetProductInfoW(product, INSTALLPROPERTY_VERSIONSTRING, version, &size) != ERROR_SUCCESS) {
            version[0] = L'\0';
        }
        std::printf("%ls\n", version);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "idle") == 0) {
        return StartsAndReachesIdle(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "products") == 0) {
        return PrintProductVersions(argv[2]);
    }
    std::printf("usage: install_probe idle EXE | products UPGRADE-CODE\n");
    return 2;
}
