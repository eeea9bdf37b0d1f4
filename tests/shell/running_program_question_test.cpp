// The question before a run whose rule cleans a program that is running, in
// the real program: each answer does what it says, "always skip" is kept and
// shown in the menu, and without a running program nothing is asked.
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/main_window.h"
#include "cleaner/shell/running_programs_question.h"
#include "cleaner/store/store_paths.h"
#include "common/folded_names.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "tests/packages/package_files.h"
#include "tests/script/rule_installer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace zc {
namespace {

constexpr const char* kIdle = "[系统状态]待命Ing...";
constexpr const char* kSkipped = "[系统状态]程序  App 正在运行，已跳过规则  Chat!\r\n";

class RunningProgramQuestionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core_.CreateLayout();
        testing::InstallRule(core_, "Chat", "RMF " + Cache());
        testing::RuleSpec rule;
        rule.name = "Chat";
        rule.processName = ChatImage();
        WriteFileBytes(core_.PathOf("\\Rules\\Program\\Chat\\Member.zcc"), testing::MemberText(rule));
        const std::string image = folder_ / FoldCase(ChatImage()); // names compare in any case
        ASSERT_TRUE(CopyOneFile(testing::WindowsPathOfUnixPath(ZC_BUSY_PROGRAM_EXE), image));
        chat_ = std::make_unique<testing::RunningProgram>(image, folder_.Path());
        const std::string exe = folder_ / "Zephon Cleaner.exe";
        ASSERT_TRUE(CopyOneFile(testing::WindowsPathOfUnixPath(ZC_CLEANER_EXE), exe));
        cleaner_ = std::make_unique<testing::RunningProgram>(exe, folder_.Path());
        window_ = cleaner_->WaitForWindow(kMainWindowClass);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(testing::WaitUntil([&] { return Status() == kIdle; }));
    }
    void TearDown() override {
        if (window_ != nullptr) {
            cleaner_->CloseAndWait(window_);
        }
    }

    // Tests run side by side, each with its own program to find.
    static std::string ChatImage() { return "ZcChat" + std::to_string(GetCurrentProcessId()) + ".exe"; }
    std::string Cache() const { return folder_ / "cache.tmp"; }
    std::string Status() const { return testing::TextOf(GetDlgItem(window_, ids::kStatusBar)); }
    std::string Pane() const { return testing::TextOf(GetDlgItem(window_, ids::kCleanupLog)); }

    // Clears the pane, presses "执行应用清理" and gives the question, if one
    // comes before the pane shows the text that ends the run.
    HWND PressRun(const std::string& runEnd = " 秒\r\n") const {
        SendMessageW(GetDlgItem(window_, ids::kCleanupLog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        WriteFileBytes(Cache(), "cache");
        PostMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kRunCleanup, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window_, ids::kRunCleanup)));
        HWND question = nullptr;
        testing::WaitUntil(
            [&] {
                question = testing::FindTopWindow(cleaner_->Id(), L"#32770", [](HWND dialog) {
                    return testing::TextOf(dialog) == kRunningCaption;
                });
                return question != nullptr || Pane().find(runEnd) != std::string::npos;
            },
            20000);
        return question;
    }

    // Presses the question's button, found by its text.
    static void Answer(HWND question, const char* button) {
        HWND pressed = FindWindowExW(question, nullptr, L"Button", ToWide(button).c_str());
        ASSERT_NE(pressed, nullptr) << button;
        PostMessageW(pressed, BM_CLICK, 0, 0);
    }

    // Waits until the run has written the text (all the pane holds when no rule ran) and is over.
    bool RanToItsEnd(const std::string& text = " 秒\r\n") const {
        return testing::WaitUntil([&] { return Pane().find(text) != std::string::npos && Status() == kIdle; });
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    std::unique_ptr<testing::RunningProgram> chat_;
    std::unique_ptr<testing::RunningProgram> cleaner_;
    HWND window_ = nullptr;
};

TEST_F(RunningProgramQuestionTest, EachAnswerDoesWhatItSays) {
    HWND question = PressRun();
    ASSERT_NE(question, nullptr) << Pane();
    Answer(question, kSkipText);
    EXPECT_TRUE(RanToItsEnd(kSkipped));
    EXPECT_EQ(Pane(), kSkipped);
    EXPECT_TRUE(FileExists(Cache()));

    question = PressRun();
    ASSERT_NE(question, nullptr);
    Answer(question, kCleanAnywayText);
    EXPECT_TRUE(RanToItsEnd());
    EXPECT_EQ(Pane().rfind("[系统状态]执行规则  Chat...\r\n", 0), 0u) << Pane();
    EXPECT_FALSE(FileExists(Cache()));

    question = PressRun();
    ASSERT_NE(question, nullptr);
    Answer(question, kCancelText);
    EXPECT_TRUE(testing::WaitUntil([&] { return !IsWindow(question); }));
    Sleep(500);
    EXPECT_EQ(Pane(), "");
    EXPECT_EQ(Status(), kIdle);
    EXPECT_TRUE(FileExists(Cache()));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, ids::kAnalyse)));
}

TEST_F(RunningProgramQuestionTest, AlwaysSkipIsKeptShownInTheMenuAndTakenBack) {
    HWND question = PressRun();
    ASSERT_NE(question, nullptr);
    HWND always = FindWindowExW(question, nullptr, L"Button", ToWide(kAlwaysSkipText).c_str());
    ASSERT_NE(always, nullptr);
    // The check box's click as the question hears of it.
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(always), BN_CLICKED), reinterpret_cast<LPARAM>(always));
    Answer(question, kSkipText);
    EXPECT_TRUE(RanToItsEnd(kSkipped));
    EXPECT_EQ(ReadIniValue(core_.PathOf(paths::kOptions), "Running", "AlwaysSkip"), "True");
    EXPECT_TRUE(GetMenuState(GetMenu(window_), ids::kMenuAlwaysSkipRunning, MF_BYCOMMAND) & MF_CHECKED);

    EXPECT_EQ(PressRun(kSkipped), nullptr) << "asked again";
    EXPECT_EQ(Pane(), kSkipped);
    EXPECT_TRUE(FileExists(Cache()));

    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(ids::kMenuAlwaysSkipRunning, 0), 0);
    EXPECT_TRUE(testing::WaitUntil(
        [&] { return ReadIniValue(core_.PathOf(paths::kOptions), "Running", "AlwaysSkip") == "False"; }));
    question = PressRun();
    ASSERT_NE(question, nullptr) << "the question is back";
    Answer(question, kCancelText);
}

TEST_F(RunningProgramQuestionTest, WithoutTheProgramRunningNothingIsAsked) {
    chat_.reset();
    EXPECT_EQ(PressRun(), nullptr);
    EXPECT_TRUE(RanToItsEnd());
    const std::string pane = Pane();
    EXPECT_EQ(pane.substr(0, pane.find("[系统状态]本次清理")),
              "[系统状态]执行规则  Chat...\r\n[系统状态]规则  Chat 已删除 1 个文件，释放 5 字节\r\n");
    EXPECT_FALSE(FileExists(Cache()));
}

} // namespace
} // namespace zc
