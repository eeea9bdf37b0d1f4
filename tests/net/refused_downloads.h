#pragma once
// The answers of the loopback test server that a download of a whole file
// refuses, each with the start of the reason it gives.
#include <string>
#include <vector>

namespace zc::testing {

struct RefusedDownload {
    std::string url;
    std::string reason;
};

inline std::vector<RefusedDownload> RefusedDownloads() {
    const std::string server = "http://127.0.0.1:" + std::to_string(ZC_TEST_HTTP_PORT);
    return {
        {server + "/winapp2/cut.ini", "下载不完整：只收到 "},
        {server + "/winapp2/empty.ini", "服务器回答的文件是空的"},
        {server + "/winapp2/over-limit.ini", "文件超过 16 MiB"},
        {server + "/winapp2/over-limit-unannounced.ini", "文件超过 16 MiB"},
        {server + "/winapp2/missing.ini", "服务器回答 404 Not Found"},
        {"http://127.0.0.1:" + std::to_string(ZC_TEST_CLOSED_PORT) + "/Winapp2.ini",
         "下载失败（711 发送请求失败!）"},
    };
}

} // namespace zc::testing
