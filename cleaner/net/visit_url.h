#pragma once
// One synchronous HTTP or HTTPS request over WinHTTP. The page comes back as
// program text (code page 936): a page whose meta tag declares another
// charset is converted from it. Failures leave a numbered message in
// `status` and give the empty text.
#include "cleaner/net/winhttp_request.h"

#include <string>

namespace zc {

std::string VisitUrl(const std::string& url);
std::string VisitUrl(const std::string& url, VisitParameters& parameters);
// The same through a given WinHTTP binding; nullptr stands for a system
// without WinHTTP.
std::string VisitUrlThrough(const WinHttpApi* api, const std::string& url, VisitParameters& parameters);

} // namespace zc
