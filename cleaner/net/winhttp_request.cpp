/*
 * Drives one WinHTTP request through its steps. The constructor calls Open, which checks the
 * platform, splits the URL, and opens a session (through the request's own proxy or the system's),
 * then a connection and a request. It sets time-outs, credentials and the cookie and redirect
 * features, adds the headers, sends the request and waits for the response headers. Each handle is
 * kept in an optional WinHttpHandle declared session, connection, request, so the handles close in
 * the reverse order. ReadBody and ReadRawHeaders then use the request handle, and any failing step
 * writes a numbered status.
 */
#include "cleaner/net/winhttp_request.h"

#include "cleaner/net/http_headers.h"
#include "cleaner/net/system_proxy.h"
#include "cleaner/net/text_encoding.h"
#include "platform/gbk.h"

namespace zc {
namespace {

// Feature values for the enable and disable options: automatic cookie
// handling and automatic redirects.
constexpr DWORD kCookieFeature = 1;
constexpr DWORD kRedirectFeature = 2;

const wchar_t* VerbOf(int method) {
    static const wchar_t* const verbs[] = {L"GET",     L"POST",   L"HEAD",  L"PUT",
                                           L"OPTIONS", L"DELETE", L"TRACE", L"CONNECT"};
    // Out-of-range values such as -1 or 8 fall back to GET.
    return method >= 0 && method < 8 ? verbs[method] : verbs[0];
}

// One part of a split URL; a part that the URL lacks is empty.
std::wstring UrlPart(const wchar_t* start, DWORD length) {
    // A null start, or a length still at the ~0u set before cracking, counts as a missing part.
    return start == nullptr || length == ~0u ? L"" : std::wstring(start, length);
}

bool SetFeature(const WinHttpApi& api, HINTERNET request, DWORD option, DWORD feature) {
    // SetOption reads the DWORD through a pointer, so the feature value is passed as the address
    // of this local copy.
    return api.SetOption(request, option, &feature, sizeof(feature));
}

} // namespace

void ProcessPendingMessages() {
    MSG message;
    // Removes and dispatches every message already queued for the thread, for any window, and
    // returns as soon as the queue is empty without waiting.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

WinHttpExchange::WinHttpExchange(const WinHttpApi* api, const std::string& url, VisitParameters& parameters)
    : api_(api) {
    answered_ = Open(url, parameters);
}

bool WinHttpExchange::Open(const std::string& url, VisitParameters& parameters) {
    // Every step records its message and returns false; steps 707 to 709 do not pump messages.
    const auto fail = [&parameters](const char* message, bool pumpMessages) {
        parameters.status = message;
        if (pumpMessages) {
            ProcessPendingMessages();
        }
        return false;
    };
    // A nullptr api is checked before any entry point is called.
    if (api_ == nullptr || !api_->CheckPlatform()) {
        return fail("700 当前系统不支持WinHttp服务!", true);
    }
    const WinHttpApi& api = *api_;

    const std::wstring wideUrl = ToWide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    // Non-zero lengths with null buffers make CrackUrl return pointers into wideUrl; these are
    // copied into strings right away because they are only valid while wideUrl lives.
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = ~0u;
    if (wideUrl.empty() || !api.CrackUrl(wideUrl.c_str(), 0, 0, &parts)) {
        return fail("701 解析URL地址失败!", true);
    }
    const std::wstring host = UrlPart(parts.lpszHostName, parts.dwHostNameLength);
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    const std::wstring path = UrlPart(parts.lpszUrlPath, parts.dwUrlPathLength);
    // An empty path becomes "/" and drops the extra info; otherwise the query follows the path,
    // e.g. "/a" and "?b=1" give "/a?b=1".
    const std::wstring objectName =
        path.empty() ? L"/" : path + UrlPart(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    // A proxy of the request's own serves every scheme. WinHTTP under Wine does
    // not understand the per-scheme form "http=host:port"; for a single
    // request it means the same.
    const std::wstring proxyName = ToWide(parameters.proxy);
    // An empty proxy uses the system's proxy settings for this URL; otherwise the named proxy is
    // used with no bypass list.
    session_.emplace(api, parameters.proxy.empty() ? OpenSystemProxySession(api, wideUrl)
                                                   : api.Open(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                                                              proxyName.c_str(), WINHTTP_NO_PROXY_BYPASS, 0));
    if (!*session_) {
        return fail("702 创建WinHttp会话失败!", true);
    }
    // nPort comes from CrackUrl, which fills in the scheme's default port when the URL gives none.
    connection_.emplace(api, api.Connect(session_->get(), host.c_str(), parts.nPort, 0));
    if (!*connection_) {
        return fail("703 创建WinHttp连接失败!", true);
    }
    request_.emplace(api, api.OpenRequest(connection_->get(), VerbOf(parameters.method), objectName.c_str(),
                                          nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          secure ? WINHTTP_FLAG_SECURE : 0));
    if (!*request_) {
        return fail("704 创建WinHttp请求失败!", true);
    }
    const HINTERNET request = request_->get();
    const int timeout = TimeoutMilliseconds(parameters.timeoutSeconds);
    // The wait for the response headers is part of receiving; WinHTTP under
    // Wine keeps a separate, unlimited time-out for it unless it is set.
    DWORD responseTimeout = static_cast<DWORD>(timeout);
    // The same value is used for resolve, connect, send and receive.
    if (!api.SetTimeouts(request, timeout, timeout, timeout, timeout) ||
        !api.SetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                       sizeof(responseTimeout))) {
        return fail("705 设置超时时间失败!", true);
    }
    // A pair with an empty user or password is skipped and counts as success; only the Basic
    // scheme is set.
    const auto setCredentials = [&](DWORD target, const std::string& user, const std::string& password) {
        return user.empty() || password.empty() ||
               api.SetCredentials(request, target, WINHTTP_AUTH_SCHEME_BASIC, ToWide(user).c_str(),
                                  ToWide(password).c_str(), nullptr);
    };
    if (!setCredentials(WINHTTP_AUTH_TARGET_SERVER, parameters.user, parameters.password) ||
        !setCredentials(WINHTTP_AUTH_TARGET_PROXY, parameters.proxyUser, parameters.proxyPassword)) {
        return fail("707 设置代理凭证失败!", false);
    }
    // Cookie handling is turned on only when a cookie string is given, and turned off otherwise.
    if (!SetFeature(api, request,
                    parameters.cookies ? WINHTTP_OPTION_ENABLE_FEATURE : WINHTTP_OPTION_DISABLE_FEATURE,
                    kCookieFeature)) {
        return fail("708 禁止自动设置Cookies失败!", false);
    }
    // Redirects are changed only when noRedirect is set; otherwise WinHTTP's default is left.
    if (parameters.noRedirect &&
        !SetFeature(api, request, WINHTTP_OPTION_DISABLE_FEATURE, kRedirectFeature)) {
        return fail("709 重定向设置失败!", false);
    }
    const std::wstring headers = ToWide(
        BuildRequestHeaders(parameters.extraHeaders, parameters.method, parameters.cookies.value_or("")));
    if (!api.AddRequestHeaders(request, headers.c_str(), static_cast<DWORD>(headers.size()),
                               WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
        return fail("710 设置协议头失败!", true);
    }
    // SendRequest takes a non-const data pointer, hence the local copy; the total length equals
    // the data length, so the whole body goes in this one call.
    std::string postData = parameters.postData;
    const DWORD postLength = static_cast<DWORD>(postData.size());
    if (!api.SendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                         postData.empty() ? WINHTTP_NO_REQUEST_DATA : postData.data(), postLength, postLength,
                         0)) {
        return fail("711 发送请求失败!", true);
    }
    // Blocks until the response headers arrive, bounded by the time-outs set above.
    if (!api.ReceiveResponse(request, nullptr)) {
        return fail("712 服务器未响应!", true);
    }
    return true;
}

WinHttpExchange::BodyRead WinHttpExchange::ReadBody(std::string& body, std::size_t limit) const {
    for (;;) {
        DWORD available = 0;
        // A failing query ends the loop as kWhole, just as an empty one does.
        if (!api_->QueryDataAvailable(request_->get(), &available) || available < 1) {
            return BodyRead::kWhole;
        }
        // One byte past the limit is enough to know that the body is over it.
        const std::size_t room = body.size() <= limit ? limit - body.size() : 0;
        const DWORD wanted = room < available ? static_cast<DWORD>(room + 1) : available;
        std::string piece(wanted, '\0');
        DWORD read = 0;
        if (!api_->ReadData(request_->get(), piece.data(), wanted, &read)) {
            return BodyRead::kReadFailed;
        }
        // ReadData may return fewer bytes than asked for, so only the bytes actually read are
        // appended.
        body.append(piece, 0, read);
        if (body.size() > limit) {
            return BodyRead::kOverLimit;
        }
    }
}

bool WinHttpExchange::ReadRawHeaders(std::string& block) const {
    DWORD size = 0;
    // With a null buffer this call only reports the size needed, in bytes; the second call fills a
    // buffer of that size.
    api_->QueryHeaders(request_->get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr,
                       &size, WINHTTP_NO_HEADER_INDEX);
    std::string buffer(size, '\0');
    if (!api_->QueryHeaders(request_->get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                            buffer.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
        return false;
    }
    // The buffer holds UTF-16 bytes; after success size is the byte count written, which trims the
    // buffer before conversion.
    buffer.resize(size);
    block = Utf16ToText(buffer);
    return true;
}

} // namespace zc
