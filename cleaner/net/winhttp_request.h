#pragma once
// One request over WinHTTP up to the arrival of the response headers, shared
// by the page visit and the download: the session, connection and request it
// opens, the options and headers it sets, and reading what comes back.
#include "cleaner/net/winhttp_api.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zc {

struct VisitParameters {
    // Verb: 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT; others GET.
    int method = 0;
    std::string postData;               // sent as stored, whatever the verb
    std::optional<std::string> cookies; // in and out; omitted turns cookie handling off
    std::string newCookies;             // out: the response's cookies, "a=1; b=2"
    std::string extraHeaders;           // request lines separated by CR LF, no final CR LF
    std::string responseHeaders;        // out: the raw response header block
    bool noRedirect = false;
    std::string user; // server credentials, used when both are given
    std::string password;
    std::string proxy;     // empty: the system's proxy settings
    std::string proxyUser; // proxy credentials, used when both are given
    std::string proxyPassword;
    int timeoutSeconds = 0;   // each phase; 0 or less: 30 seconds
    std::string location;     // out: the Location response header
    std::string status;       // out: "200 OK", or a numbered error message
    std::string body;         // out: the response body as received
    bool mergeCookies = true; // merge received cookies into `cookies`
};

// The request that the URL and the parameters describe, sent, with its
// response headers received. When a step fails, the numbered message is in
// `parameters.status` and the exchange is not answered. The handles it
// opened close with it: the request, the connection, then the session.
class WinHttpExchange {
  public:
    // api nullptr stands for a system without WinHTTP.
    WinHttpExchange(const WinHttpApi* api, const std::string& url, VisitParameters& parameters);
    WinHttpExchange(const WinHttpExchange&) = delete;
    WinHttpExchange& operator=(const WinHttpExchange&) = delete;

    // The reading functions below are for an answered exchange only.
    bool Answered() const { return answered_; }

    enum class BodyRead { kWhole, kReadFailed, kOverLimit };
    // Reads the body in the pieces that the server has ready, appending them
    // to body. Stops with kOverLimit as soon as more than limit bytes came;
    // on kReadFailed the bytes read so far stay in body.
    BodyRead ReadBody(std::string& body, std::size_t limit = std::string::npos) const;

    // The raw response header block (status line and header lines, each
    // ending in CR LF) as program text; false when it cannot be read.
    bool ReadRawHeaders(std::string& block) const;

  private:
    bool Open(const std::string& url, VisitParameters& parameters);

    const WinHttpApi* api_;
    std::optional<WinHttpHandle> session_;
    std::optional<WinHttpHandle> connection_;
    std::optional<WinHttpHandle> request_;
    bool answered_ = false;
};

// Keeps the windows of a calling window thread responsive during a request.
void ProcessPendingMessages();

} // namespace zc
