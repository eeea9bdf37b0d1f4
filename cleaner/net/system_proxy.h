#pragma once
// The proxy a request takes when it names none itself: the system's. Where
// WinHTTP finds it alone (the automatic proxy of Windows 8.1 and later) the
// session is opened so. Elsewhere the user's Internet settings are read for
// each request: automatic detection or a configuration script, asked for
// the request's URL; else the user's proxy and the addresses that bypass
// it; else WinHTTP's own default.
#include "cleaner/net/winhttp_api.h"

#include <string>

namespace zc {

// The protocols asked for on systems that lack the automatic proxy
// (Windows 7 and 8), whose WinHTTP offers neither TLS 1.1 nor 1.2 unless
// asked. Later systems keep their own choice, which may include TLS 1.3.
inline constexpr DWORD kOlderSystemProtocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 |
                                               WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                                               WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;

// A session for one request to the URL with the system's proxy; nullptr
// when none can be opened.
HINTERNET OpenSystemProxySession(const WinHttpApi& api, const std::wstring& url);

} // namespace zc
