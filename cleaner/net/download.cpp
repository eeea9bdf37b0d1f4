/*
 * Fetches one file with a single request and accepts it only when it is complete. The checks run
 * in this order: the server answered, the headers could be read, the status is 200, the announced
 * length is within the limit, the body was read within the limit, the body is not shorter than
 * announced, and the body is not empty. Each failure returns empty bytes together with a reason.
 */
#include "cleaner/net/download.h"

#include "cleaner/net/http_headers.h"
#include "cleaner/net/winhttp_request.h"

namespace zc {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

Download Refused(const std::string& reason) {
    return Download{"", reason};
}

std::string TooLarge(std::size_t largest) {
    // The limit is shown in whole MiB through integer division; a limit of 16 MiB shows as "16".
    return "文件超过 " + std::to_string(largest / kMiB) + " MiB";
}

} // namespace

Download DownloadWholeFile(const std::string& url, std::size_t largest) {
    VisitParameters parameters;
    const WinHttpExchange exchange(WinHttp(), url, parameters);
    if (!exchange.Answered()) {
        return Refused("下载失败（" + parameters.status + "）");
    }
    std::string block;
    if (!exchange.ReadRawHeaders(block)) {
        return Refused("下载失败（无法读取服务器的回答）");
    }
    const std::string status = ReadResponseHeaders(block).status;
    // Both "200 OK" and a bare "200" are accepted. "2000" fails both tests, and an empty status is
    // refused.
    if (status.compare(0, 4, "200 ") != 0 && status != "200") {
        return Refused("服务器回答 " + status);
    }
    const std::optional<std::uint64_t> announced = ContentLengthOf(block);
    // An announced length over the limit is refused before any of the body is read.
    if (announced && *announced > largest) {
        return Refused(TooLarge(largest));
    }
    std::string bytes;
    switch (exchange.ReadBody(bytes, largest)) {
    case WinHttpExchange::BodyRead::kOverLimit:
        return Refused(TooLarge(largest));
    case WinHttpExchange::BodyRead::kReadFailed:
        return Refused("下载中断（713 读取数据失败!）");
    case WinHttpExchange::BodyRead::kWhole:
        break;
    }
    // A body shorter than the announced length means the transfer ended early.
    if (announced && bytes.size() < *announced) {
        return Refused("下载不完整：只收到 " + std::to_string(bytes.size()) + " 字节，服务器声明 " +
                       std::to_string(*announced) + " 字节");
    }
    // Even a 200 answer is refused when it carries no bytes.
    if (bytes.empty()) {
        return Refused("服务器回答的文件是空的");
    }
    return Download{bytes, ""};
}

} // namespace zc
