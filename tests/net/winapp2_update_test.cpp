// Updating the Winapp2 library from the loopback test server: a good library
// replaces the installed one and keeps the switches of the entries still in
// it; every refused download or check leaves the program folder as it was.
#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_import.h"
#include "cleaner/library/winapp2_update.h"
#include "cleaner/net/visit_url.h"
#include "cleaner/store/cleaner_core.h"
#include "platform/file_system.h"
#include "tests/net/refused_downloads.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zc {
namespace {

// The test server is reached on the loopback address, at the port the build defines as
// ZC_TEST_HTTP_PORT.
const std::string kServer = "http://127.0.0.1:" + std::to_string(ZC_TEST_HTTP_PORT);

// The installed library before the update: one entry that the served library
// keeps and one that it drops.
const char* const kInstalled = "[Alpha Cache *]\r\nFileKey1=%LocalAppData%\\ZcAlpha|*.tmp\r\n\r\n"
                               "[Beta Temp *]\r\nFileKey1=%LocalAppData%\\ZcBeta|*.*\r\n";

// Each test gets a new temp folder whose layout holds kInstalled with both entries switched on.
// That way a switch that is kept can be told from one that is dropped.
class Winapp2UpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core_.CreateLayout();
        // Setup messages go to a local recording UI, so ui_ starts each test empty.
        testing::RecordingUserInterface ui;
        ASSERT_TRUE(ImportWinapp2Bytes(core_, ui, kInstalled, "installed.ini"));
        ASSERT_TRUE(SwitchWinapp2Entries(core_, {u"Alpha Cache *", u"Beta Temp *"}, true));
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    testing::RecordingUserInterface ui_;
};

TEST_F(Winapp2UpdateTest, AGoodLibraryReplacesTheInstalledOneAndKeepsTheSwitchesOfItsEntries) {
    const std::string url = kServer + "/winapp2/library.ini";
    VisitParameters served;
    // The library is fetched here first, so the stored text is checked against exactly the bytes
    // the server answers.
    VisitUrl(url, served);
    ASSERT_EQ(served.status, "200 OK");

    EXPECT_TRUE(UpdateWinapp2(core_, ui_, url));
    EXPECT_EQ(ReadStoredWinapp2(core_), served.body);
    // Beta Temp is gone from the served library and loses its switch. Alpha Cache keeps its switch
    // even though the whole library was replaced.
    EXPECT_EQ(ReadWinapp2Switches(core_), std::set<std::u16string>{u"Alpha Cache *"});
    EXPECT_EQ(ui_.messages, (testing::Messages{{"已导入 Winapp2 规则库，共 2 条规则！", "Tips"}}));
    EXPECT_EQ(ui_.cleanupLog.rfind("[INFO]已加入 Winapp2 规则库：读取 2 条规则（" + url + "）\r\n", 0), 0u)
        << ui_.cleanupLog;
    EXPECT_EQ(ui_.cleanupLog.find("[ERROR]"), std::string::npos) << ui_.cleanupLog;
}

TEST_F(Winapp2UpdateTest, ARefusedDownloadChangesNothingAndSaysWhy) {
    // One snapshot serves every case, since each refusal must leave the folder tree as it was
    // before the first case.
    const auto before = testing::TreeOf(folder_.Path());
    for (const testing::RefusedDownload& c : testing::RefusedDownloads()) {
        // A new UI for each case keeps each case's log and its single message apart.
        testing::RecordingUserInterface ui;
        EXPECT_FALSE(UpdateWinapp2(core_, ui, c.url)) << c.url;
        EXPECT_EQ(testing::TreeOf(folder_.Path()), before) << c.url;
        const std::string prefix = "[ERROR]无法下载 Winapp2 规则库：" + c.reason;
        // rfind from position 0 checks that the log starts with the prefix. The URL in brackets
        // must appear later in the log.
        EXPECT_EQ(ui.cleanupLog.rfind(prefix, 0), 0u) << ui.cleanupLog;
        EXPECT_NE(ui.cleanupLog.find("（" + c.url + "）\r\n"), std::string::npos) << ui.cleanupLog;
        ASSERT_EQ(ui.messages.size(), 1u) << c.url;
        EXPECT_EQ(ui.messages[0].first.rfind("无法下载 Winapp2 规则库：" + c.reason, 0), 0u)
            << ui.messages[0].first;
        EXPECT_NE(ui.messages[0].first.find("Winapp2 规则库未作更改"), std::string::npos)
            << ui.messages[0].first;
        EXPECT_EQ(ui.messages[0].second, "Error");
    }
}

// The download itself succeeds here. The refusal comes from the import's check of the content, and
// its one message ends with the URL.
TEST_F(Winapp2UpdateTest, ADownloadThatIsNotAWinapp2LibraryIsRefusedByTheImportsCheck) {
    const std::string url = kServer + "/winapp2/not-winapp2.ini";
    const auto before = testing::TreeOf(folder_.Path());
    EXPECT_FALSE(UpdateWinapp2(core_, ui_, url));
    EXPECT_EQ(testing::TreeOf(folder_.Path()), before);
    EXPECT_EQ(ui_.messages,
              (testing::Messages{
                  {"这不是 Winapp2 规则库（没有含 FileKey 或 RegKey 的规则），Winapp2 规则库未作更改：" + url,
                   "Error"}}));
}

} // namespace
} // namespace zc
