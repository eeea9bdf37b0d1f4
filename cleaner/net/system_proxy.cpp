/*
 * Opens a WinHTTP session that uses the system's proxy for one URL, with every call going through
 * WinHttpApi. It first asks for the automatic-proxy access type, and uses that session as it is if
 * it opens. Otherwise it reads the current user's Internet settings and asks auto-detection or the
 * configuration script for the URL. It then falls back to the user's fixed proxy and bypass list,
 * and finally to the default access type. Strings that WinHTTP hands back are copied and released
 * with GlobalFree.
 */
#include "cleaner/net/system_proxy.h"

#include <optional>

namespace zc {
namespace {

// The default values describe WinHTTP's own default access with no names, which is what an empty
// {} gives.
struct ProxySetting {
    DWORD access = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
    std::wstring proxy;
    std::wstring bypass;
};

// A text WinHTTP allocated, freed.
std::wstring Take(LPWSTR text) {
    // A null pointer means the setting is absent and becomes an empty string.
    if (text == nullptr) {
        return L"";
    }
    // The string is copied before it is freed, because WinHTTP requires the caller to GlobalFree
    // the strings it returns.
    std::wstring copy = text;
    GlobalFree(text);
    return copy;
}

// What automatic detection or the configuration script names for the URL;
// nothing when the user's settings ask for neither or the answer cannot be had.
std::optional<ProxySetting> ScriptProxy(const WinHttpApi& api, const std::wstring& url, bool detect,
                                        const std::wstring& scriptUrl) {
    // With neither detection nor a script there is nothing to ask, so the caller falls back to the
    // fixed proxy.
    if (!detect && scriptUrl.empty()) {
        return std::nullopt;
    }
    // A separate session with no proxy is opened only to run the lookup.
    const WinHttpHandle lookup(api, api.Open(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                             WINHTTP_NO_PROXY_BYPASS, 0));
    if (!lookup) {
        return std::nullopt;
    }
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (detect) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        // Detection tries both DHCP and DNS.
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (!scriptUrl.empty()) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        // The pointer refers to scriptUrl, which lives until this function returns.
        options.lpszAutoConfigUrl = scriptUrl.c_str();
    }
    // Lets WinHTTP log on with the user's credentials if the script's server asks for them.
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO found{};
    // A failed lookup gives nothing, which sends the caller on to the fixed proxy.
    if (!api.GetProxyForUrl(lookup.get(), url.c_str(), &options, &found)) {
        return std::nullopt;
    }
    // Both strings are taken and freed even when the answer is replaced just below.
    ProxySetting setting{found.dwAccessType, Take(found.lpszProxy), Take(found.lpszProxyBypass)};
    if (setting.access != WINHTTP_ACCESS_TYPE_NAMED_PROXY || setting.proxy.empty()) {
        setting = {WINHTTP_ACCESS_TYPE_NO_PROXY, L"", L""}; // the script says "DIRECT"
    }
    return setting;
}

ProxySetting UserProxy(const WinHttpApi& api, const std::wstring& url) {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings{};
    // If the user's settings cannot be read, the default access type is used.
    if (!api.GetIEProxyConfigForCurrentUser(&settings)) {
        return {};
    }
    // All three strings are taken and freed straight away, so none is left behind whichever branch
    // returns.
    const std::wstring scriptUrl = Take(settings.lpszAutoConfigUrl);
    const std::wstring proxy = Take(settings.lpszProxy);
    const std::wstring bypass = Take(settings.lpszProxyBypass);
    // The script or detection answer wins over the fixed proxy, including a "DIRECT" answer, which
    // becomes no proxy.
    if (const std::optional<ProxySetting> named = ScriptProxy(api, url, settings.fAutoDetect, scriptUrl)) {
        return *named;
    }
    if (!proxy.empty()) {
        return {WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy, bypass};
    }
    return {};
}

} // namespace

HINTERNET OpenSystemProxySession(const WinHttpApi& api, const std::wstring& url) {
    // Refused before Windows 8.1.
    const HINTERNET automatic = api.Open(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                         WINHTTP_NO_PROXY_BYPASS, 0);
    // A session with the automatic proxy is returned without setting protocols, so it keeps the
    // system's choice.
    if (automatic != nullptr) {
        return automatic;
    }
    const ProxySetting setting = UserProxy(api, url);
    // The proxy name and bypass list are passed only for a named proxy, and an empty bypass list
    // is passed as no bypass.
    const bool named = setting.access == WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    const HINTERNET session =
        api.Open(nullptr, setting.access, named ? setting.proxy.c_str() : WINHTTP_NO_PROXY_NAME,
                 named && !setting.bypass.empty() ? setting.bypass.c_str() : WINHTTP_NO_PROXY_BYPASS, 0);
    if (session != nullptr) {
        // A system that refuses the option keeps its own protocols.
        DWORD protocols = kOlderSystemProtocols;
        api.SetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
    }
    // Returns nullptr when the fallback Open fails as well.
    return session;
}

} // namespace zc
