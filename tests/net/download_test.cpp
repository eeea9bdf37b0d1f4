// Whole-file downloads from the loopback test server: what is taken, and every
// answer that is refused with its reason.
#include "cleaner/net/download.h"
#include "cleaner/net/visit_url.h"
#include "tests/net/refused_downloads.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

// ZC_TEST_HTTP_PORT is supplied by the build for the loopback test server.
const std::string kServer = "http://127.0.0.1:" + std::to_string(ZC_TEST_HTTP_PORT);
// 16 × 1024 × 1024 = 16777216 bytes.
constexpr std::size_t kLimit = 16 * 1024 * 1024;

// The download is compared with what VisitUrl got for the same address, so the two requests must
// agree byte for byte.
TEST(DownloadTest, TakesAWholeAnswerAsReceived) {
    VisitParameters parameters;
    VisitUrl(kServer + "/winapp2/library.ini", parameters);
    ASSERT_EQ(parameters.status, "200 OK");
    ASSERT_FALSE(parameters.body.empty());

    const Download download = DownloadWholeFile(kServer + "/winapp2/library.ini", kLimit);
    EXPECT_EQ(download.reason, "");
    EXPECT_EQ(download.bytes, parameters.body);
}

// The body is exactly kLimit bytes with no Content-Length; rfind(..., 0) == 0 checks that the text
// starts with the library's first line.
TEST(DownloadTest, AnAnswerOfExactlyTheLimitWithoutAnnouncedLengthIsTaken) {
    const Download download = DownloadWholeFile(kServer + "/winapp2/at-limit-unannounced.ini", kLimit);
    EXPECT_EQ(download.reason, "");
    EXPECT_EQ(download.bytes.size(), kLimit);
    EXPECT_EQ(download.bytes.rfind("; Winapp2.ini test library\r\n", 0), 0u);
}

// Reasons are compared as prefixes, so details after them may vary; every refusal must also leave
// bytes empty.
TEST(DownloadTest, RefusesEveryAnswerThatIsNotAWholeFileWithinTheLimit) {
    std::vector<testing::RefusedDownload> cases = testing::RefusedDownloads();
    cases.push_back({kServer + "/drop", "下载失败（712 服务器未响应!）"});
    cases.push_back({"not an address", "下载失败（701 解析URL地址失败!）"});
    for (const auto& c : cases) {
        const Download download = DownloadWholeFile(c.url, kLimit);
        EXPECT_EQ(download.reason.rfind(c.reason, 0), 0u) << c.url << ": " << download.reason;
        EXPECT_EQ(download.bytes, "") << c.url;
    }
}

// cut.ini is expected to stop at half the full library; integer division means a 1001-byte library
// gives 500 received.
TEST(DownloadTest, ACutAnswerNamesTheBytesReceivedAndAnnounced) {
    VisitParameters parameters;
    VisitUrl(kServer + "/winapp2/library.ini", parameters);
    const std::size_t whole = parameters.body.size();
    ASSERT_GT(whole, 1u);

    const Download download = DownloadWholeFile(kServer + "/winapp2/cut.ini", kLimit);
    EXPECT_EQ(download.reason, "下载不完整：只收到 " + std::to_string(whole / 2) + " 字节，服务器声明 " +
                                   std::to_string(whole) + " 字节");
}

} // namespace
} // namespace zc
