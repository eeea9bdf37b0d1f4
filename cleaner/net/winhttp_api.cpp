/*
 * Loads WinHTTP from the system folder at run time and fills a WinHttpApi with each entry point
 * looked up by name. WinHttp keeps the resulting table in a function-local static, so the library
 * is loaded at most once and every caller shares one table, which is never freed.
 */
#include "cleaner/net/winhttp_api.h"

#include "platform/library_search.h"

#include <memory>

namespace zc {
namespace {

// GetProcAddress gives a generic function pointer; the cast through void* turns it into the
// field's exact type. A name that is not exported gives false.
template <typename Entry> bool Bind(HMODULE library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return entry != nullptr;
}

} // namespace

const WinHttpApi* BindWinHttp(const wchar_t* library) {
    HMODULE module = LoadLibraryW(SystemFolderPath(library).c_str());
    if (module == nullptr) {
        return nullptr;
    }
    auto api = std::make_unique<WinHttpApi>();
    // The && chain stops at the first entry point that is not found.
    const bool bound =
        Bind(module, "WinHttpCheckPlatform", api->CheckPlatform) &&
        Bind(module, "WinHttpCrackUrl", api->CrackUrl) && Bind(module, "WinHttpOpen", api->Open) &&
        Bind(module, "WinHttpConnect", api->Connect) &&
        Bind(module, "WinHttpOpenRequest", api->OpenRequest) &&
        Bind(module, "WinHttpSetTimeouts", api->SetTimeouts) &&
        Bind(module, "WinHttpSetCredentials", api->SetCredentials) &&
        Bind(module, "WinHttpSetOption", api->SetOption) &&
        Bind(module, "WinHttpAddRequestHeaders", api->AddRequestHeaders) &&
        Bind(module, "WinHttpSendRequest", api->SendRequest) &&
        Bind(module, "WinHttpReceiveResponse", api->ReceiveResponse) &&
        Bind(module, "WinHttpQueryDataAvailable", api->QueryDataAvailable) &&
        Bind(module, "WinHttpReadData", api->ReadData) &&
        Bind(module, "WinHttpQueryHeaders", api->QueryHeaders) &&
        Bind(module, "WinHttpCloseHandle", api->CloseHandle) &&
        Bind(module, "WinHttpGetIEProxyConfigForCurrentUser", api->GetIEProxyConfigForCurrentUser) &&
        Bind(module, "WinHttpGetProxyForUrl", api->GetProxyForUrl);
    // The unique_ptr deletes the half-filled table, and the library is released as well.
    if (!bound) {
        FreeLibrary(module);
        return nullptr;
    }
    // Ownership passes to the caller; the library is not freed, so the pointers in the table stay
    // valid.
    return api.release();
}

const WinHttpApi* WinHttp() {
    // A failed binding is cached as nullptr too, so later calls do not try again.
    static const WinHttpApi* const api = BindWinHttp(L"winhttp.dll");
    return api;
}

} // namespace zc
