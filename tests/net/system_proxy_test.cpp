// Requests that name no proxy take the system's, against a counting loopback
// proxy. Wine's WinHTTP offers the automatic proxy (it reads only WinHTTP's
// own default settings then), so the user's Internet settings are tried
// through a binding that refuses it as Windows 7 does; the settings are
// written to a key of this process's own that stands in for
// HKEY_CURRENT_USER (RegOverridePredefKey).
#include "cleaner/net/system_proxy.h"
#include "cleaner/net/visit_url.h"
#include "tests/net/counting_proxy.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace zc {
namespace {

// Named otherwise than the proxy ("127.0.0.1"): Wine's WinHTTP sends a
// request to a proxy of the server's own host name as if to the server.
const std::string kServer = "http://localhost:" + std::to_string(ZC_TEST_HTTP_PORT);

constexpr DWORD kDirect = 1;      // PROXY_TYPE_DIRECT
constexpr DWORD kNamedProxy = 2;  // PROXY_TYPE_PROXY
constexpr DWORD kScriptProxy = 4; // PROXY_TYPE_AUTO_PROXY_URL

// The user's Internet settings as Windows keeps them, in
// "...\Internet Settings\Connections" DefaultConnectionSettings, below a key
// of this process that is HKEY_CURRENT_USER while the object lives.
class UserInternetSettings {
  public:
    UserInternetSettings(DWORD flags, const std::string& proxy, const std::string& bypass,
                         const std::string& script) {
        const std::wstring name = L"Software\\ZcTest\\proxy-" + std::to_wstring(GetCurrentProcessId());
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &user_, nullptr),
                  ERROR_SUCCESS);
        HKEY connections = nullptr;
        EXPECT_EQ(RegCreateKeyExW(
                      user_, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections",
                      0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &connections, nullptr),
                  ERROR_SUCCESS);
        std::string blob;
        const auto add = [&blob](DWORD value) { blob.append(reinterpret_cast<const char*>(&value), 4); };
        const auto addText = [&](const std::string& text) {
            add(static_cast<DWORD>(text.size()));
            blob += text;
        };
        add(0x46); // the layout's version
        add(1);    // how often it was written
        add(flags);
        addText(proxy);
        addText(bypass);
        addText(script);
        blob.append(32, '\0');
        EXPECT_EQ(RegSetValueExW(connections, L"DefaultConnectionSettings", 0, REG_BINARY,
                                 reinterpret_cast<const BYTE*>(blob.data()), static_cast<DWORD>(blob.size())),
                  ERROR_SUCCESS);
        RegCloseKey(connections);
        EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, user_), ERROR_SUCCESS);
        name_ = name;
    }
    ~UserInternetSettings() {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(user_);
        RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
    }
    UserInternetSettings(const UserInternetSettings&) = delete;
    UserInternetSettings& operator=(const UserInternetSettings&) = delete;

  private:
    HKEY user_ = nullptr;
    std::wstring name_;
};

// What the stand-in of WinHTTP below was asked for, and how it answers.
struct StandIn {
    bool olderSystem = false;     // refuses the automatic proxy, as Windows 7 does
    bool refuseProtocols = false; // refuses the secure protocols option
    std::vector<DWORD> accessTypes;
    std::vector<DWORD> protocols; // the secure protocols asked for
};

StandIn& Asked() {
    static StandIn state;
    return state;
}

HINTERNET WINAPI StandInOpen(LPCWSTR agent, DWORD access, LPCWSTR proxy, LPCWSTR bypass, DWORD flags) {
    Asked().accessTypes.push_back(access);
    if (Asked().olderSystem && access == WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return WinHttp()->Open(agent, access, proxy, bypass, flags);
}

BOOL WINAPI StandInSetOption(HINTERNET handle, DWORD option, LPVOID value, DWORD length) {
    if (option == WINHTTP_OPTION_SECURE_PROTOCOLS) {
        Asked().protocols.push_back(*static_cast<DWORD*>(value));
        if (Asked().refuseProtocols) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    return WinHttp()->SetOption(handle, option, value, length);
}

// The real WinHTTP but for those two entry points, with a fresh record.
const WinHttpApi& StandInWinHttp(bool olderSystem, bool refuseProtocols = false) {
    Asked() = {olderSystem, refuseProtocols, {}, {}};
    static WinHttpApi api = [] {
        WinHttpApi bound = *WinHttp();
        bound.Open = StandInOpen;
        bound.SetOption = StandInSetOption;
        return bound;
    }();
    return api;
}

TEST(SystemProxy, WithoutTheAutomaticProxyTheUsersSettingsChooseTheWay) {
    ASSERT_NE(WinHttp(), nullptr);
    testing::CountingProxy proxy;
    const struct {
        const char* why;
        DWORD flags;
        std::string proxy;
        std::string bypass;
        std::string script;
        int carried;
    } cases[] = {
        {"the user's proxy", kDirect | kNamedProxy, proxy.Address(), "", "", 1},
        {"the user's proxy, bypassed for local addresses", kDirect | kNamedProxy, proxy.Address(), "<local>",
         "", 0},
        {"a configuration script naming the proxy", kDirect | kScriptProxy, "", "", proxy.ScriptUrl(), 1},
        {"no proxy", kDirect, "", "", "", 0},
        {"a proxy written down but switched off", kDirect, proxy.Address(), "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const UserInternetSettings settings(c.flags, c.proxy, c.bypass, c.script);
        const int before = proxy.Carried();
        VisitParameters parameters;
        EXPECT_EQ(VisitUrlThrough(&StandInWinHttp(true), kServer + "/target", parameters), "arrived");
        EXPECT_EQ(parameters.status, "200 OK");
        EXPECT_EQ(proxy.Carried() - before, c.carried);
        ASSERT_FALSE(Asked().accessTypes.empty());
        EXPECT_EQ(Asked().accessTypes.front(), DWORD{WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY})
            << "the automatic proxy is asked for first";
    }
}

TEST(SystemProxy, AProxyOfTheRequestsOwnWinsOverTheUsersSettings) {
    testing::CountingProxy usersProxy;
    const UserInternetSettings settings(kDirect | kNamedProxy, usersProxy.Address(), "", "");
    VisitParameters parameters;
    parameters.proxy = "127.0.0.1:" + std::to_string(ZC_TEST_HTTP_PORT); // the test server serves as one
    VisitUrlThrough(&StandInWinHttp(true), "http://zc-example.test:8080/own", parameters);
    EXPECT_EQ(parameters.status, "200 OK");
    EXPECT_EQ(parameters.body.rfind("GET http://zc-example.test:8080/own HTTP/1.1\r\n", 0), 0u)
        << parameters.body;
    EXPECT_EQ(usersProxy.Carried(), 0);
}

TEST(SystemProxy, OlderSystemsAreAskedForTls12AndARefusalDoesNotStopTheRequest) {
    const UserInternetSettings settings(kDirect, "", "", "");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        VisitParameters parameters;
        EXPECT_EQ(VisitUrlThrough(&StandInWinHttp(true, refused), kServer + "/target", parameters),
                  "arrived");
        EXPECT_EQ(parameters.status, "200 OK");
        EXPECT_EQ(Asked().protocols,
                  std::vector<DWORD>{WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                                     WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2});
    }
}

// Where WinHTTP finds the proxy itself, the session leaves its protocols as
// they are: later systems may offer TLS 1.3 too.
TEST(SystemProxy, WithTheAutomaticProxyTheSystemsProtocolsStay) {
    VisitParameters parameters;
    EXPECT_EQ(VisitUrlThrough(&StandInWinHttp(false), kServer + "/target", parameters), "arrived");
    EXPECT_EQ(Asked().accessTypes, std::vector<DWORD>{WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY});
    EXPECT_TRUE(Asked().protocols.empty());
}

} // namespace
} // namespace zc
