// A run and an analysis in the real Documents folder of this account: the
// documents there and the WeChat store stay and each rule's line says how
// many stayed, the temporary files go; with the guard turned off in the
// options the rule takes everything it names.
#include "cleaner/run/cleanup_run.h"
#include "cleaner/store/config_values.h"
#include "platform/directory_search.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/known_folder.h"
#include "tests/script/rule_installer.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace zc {
namespace {

class PersonalFilesRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core_.CreateLayout();
        const std::string documents = ToGbk(KnownFolderPath(FOLDERID_Documents));
        ASSERT_FALSE(documents.empty());
        CreateOneDirectory(documents);
        place_ = documents + "\\zc-personal-" + std::to_string(GetCurrentProcessId());
        store_ = documents + "\\WeChat Files";
        for (const std::string& folder : {place_, store_, store_ + "\\" + Own("wxid")}) {
            CreateOneDirectory(folder);
        }
        for (const std::string& file : {place_ + "\\报告.docx", place_ + "\\cache.tmp", StoreFile()}) {
            ASSERT_TRUE(WriteFileBytes(file, "1234")) << file;
        }
        testing::InstallRule(core_, "P",
                             "RML " + place_ + " *.* False\r\nRML " + documents + "\\WeChat##Files\\" +
                                 Own("wxid") + " *.tmp False");
    }
    void TearDown() override {
        testing::RemoveTreeForTest(place_);
        testing::RemoveTreeForTest(store_ + "\\" + Own("wxid"));
        RemoveDirectoryW(ToWide(store_).c_str()); // only when no one else's store is in it
    }

    // A name of this test process, so that tests running side by side never share a folder.
    static std::string Own(const std::string& name) {
        return name + "-" + std::to_string(GetCurrentProcessId());
    }
    std::string StoreFile() const { return store_ + "\\" + Own("wxid") + "\\msg.tmp"; }
    std::string Run(CleanupMode mode) {
        testing::RecordingUserInterface ui;
        CleanupRequest request;
        request.mode = mode;
        RunCleanup(core_, ui, request);
        return ui.cleanupLog;
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    std::string place_;
    std::string store_;
};

TEST_F(PersonalFilesRunTest, DocumentsAndChatStoresStayAndEachRuleSaysHowMany) {
    const std::string analysis = Run(CleanupMode::Analyse);
    EXPECT_NE(analysis.find("[分析]规则  P：1 个文件，4 字节，保留个人文件 2 个\r\n"), std::string::npos)
        << analysis;
    EXPECT_TRUE(FileExists(place_ + "\\cache.tmp"));

    const std::string run = Run(CleanupMode::Clean);
    EXPECT_NE(run.find("[系统状态]规则  P 已删除 1 个文件，释放 4 字节，保留个人文件 2 个\r\n"),
              std::string::npos)
        << run;
    EXPECT_FALSE(FileExists(place_ + "\\cache.tmp"));
    EXPECT_TRUE(FileExists(place_ + "\\报告.docx"));
    EXPECT_TRUE(FileExists(StoreFile()));
}

TEST_F(PersonalFilesRunTest, TurnedOffInTheOptionsTheRuleTakesWhatItNames) {
    SetGuardPersonalFiles(core_, false);
    const std::string run = Run(CleanupMode::Clean);
    EXPECT_NE(run.find("[系统状态]规则  P 已删除 3 个文件，释放 12 字节\r\n"), std::string::npos) << run;
    EXPECT_FALSE(FileExists(place_ + "\\报告.docx"));
    EXPECT_FALSE(FileExists(StoreFile()));
    SetGuardPersonalFiles(core_, true);
    EXPECT_TRUE(GuardsPersonalFiles(core_));
}

} // namespace
} // namespace zc
