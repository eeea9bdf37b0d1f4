#pragma once
// A whole file fetched from one HTTP or HTTPS address with a plain GET over
// the same request as the notices (their headers and time-outs), for files
// that are only of use complete: anything but a whole, non-empty answer
// "200" within the size limit is refused with the reason.
#include <cstddef>
#include <string>

namespace zc {

struct Download {
    std::string bytes;  // the file as received; empty when refused
    std::string reason; // why the download was refused; empty when it was taken
};

// The file at the URL, at most largest bytes (a whole number of MiB); a
// larger one is read no further than one byte past the limit, and not at all
// when the server announces its length.
Download DownloadWholeFile(const std::string& url, std::size_t largest);

} // namespace zc
