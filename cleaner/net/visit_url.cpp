/*
 * Performs one page visit: a WinHttpExchange sends the request and waits for the response headers,
 * then the whole body is read, followed by the raw header block. Status, headers, cookies and
 * location are copied into the caller's parameters, the received cookies are optionally merged,
 * and the body is returned as text decoded by its meta charset. A request that is not answered, or
 * a header block that cannot be read, gives the empty text. Pending window messages are processed
 * between the steps.
 */
#include "cleaner/net/visit_url.h"

#include "cleaner/net/http_headers.h"
#include "cleaner/net/text_encoding.h"
#include "cleaner/util/regex_object.h"
#include "common/gbk_text.h"

#include <objbase.h>

namespace zc {
namespace {

// Captures the charset name after "charset=" inside a meta tag, allowing one non-word character
// such as a quote before it; for <meta charset="utf-8"> the capture is utf-8.
constexpr const char* kCharsetPattern = "<meta.+?charset=[^\\w]?([-\\w]+)";
constexpr std::size_t kCharsetSearchBytes = 1024;

// The page converted from the charset that its meta tag declares; pages in
// GBK or declaring nothing stay as received.
std::string DecodeDeclaredCharset(RegexObject& regex, const std::string& body, const std::string& page) {
    // SUCCEEDED also covers S_FALSE, the result when COM is already initialised on this thread, so
    // every successful call is balanced by the CoUninitialize below.
    const bool comInitialised = SUCCEEDED(CoInitialize(nullptr));
    const std::string charset =
        regex.Search(kCharsetPattern, page.substr(0, kCharsetSearchBytes)) ? regex.SubMatchText(1, 1) : "";
    std::string text = page;
    // Other charsets are converted from the raw body, so bytes after a zero byte take part; GBK
    // and gb2312 pages keep the zero-cut page text.
    if (!charset.empty() && charset != "gbk" && charset != "gb2312") {
        CharsetToText(body, charset, text);
    }
    ProcessPendingMessages();
    if (comInitialised) {
        CoUninitialize();
    }
    return text;
}

} // namespace

// Uses default parameters, so every output field is discarded.
std::string VisitUrl(const std::string& url) {
    VisitParameters parameters;
    return VisitUrl(url, parameters);
}

std::string VisitUrl(const std::string& url, VisitParameters& parameters) {
    return VisitUrlThrough(WinHttp(), url, parameters);
}

std::string VisitUrlThrough(const WinHttpApi* api, const std::string& url, VisitParameters& parameters) {
    RegexObject regex;
    const WinHttpExchange exchange(api, url, parameters);
    if (!exchange.Answered()) {
        return "";
    }
    // Every body is read, error pages included.
    std::string body;
    // On a read failure the bytes read so far stay in body and processing continues.
    if (exchange.ReadBody(body) == WinHttpExchange::BodyRead::kReadFailed) {
        parameters.status = "713 读取数据失败!";
    }
    std::string block;
    if (!exchange.ReadRawHeaders(block)) {
        return "";
    }
    const ResponseHeaderFacts facts = ReadResponseHeaders(block);
    parameters.responseHeaders = block;
    parameters.status = facts.status;
    parameters.newCookies = facts.newCookies;
    if (facts.hasLocation) {
        parameters.location = facts.location;
    }
    ProcessPendingMessages();
    // With merging on, cookies becomes the merged set and newCookies reports that same merged
    // string; without an input cookie string nothing is merged.
    if (parameters.mergeCookies && parameters.cookies) {
        parameters.cookies = MergeCookies(*parameters.cookies, parameters.newCookies);
        parameters.newCookies = *parameters.cookies;
    }
    parameters.body = body;
    // The meta tag is searched in the text up to the first zero byte of the body.
    const std::string page = DecodeDeclaredCharset(regex, body, TextUpToZero(body));
    ProcessPendingMessages();
    return page;
}

} // namespace zc
