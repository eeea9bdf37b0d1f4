// The check in front of the export: findings shown, errors stop the export,
// warnings are asked about once.
#include "rulesmaker/script_review.h"
#include "tests/rulesmaker/exported_scripts.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

using Message = std::pair<std::string, std::string>; // text, caption

// Records every message, question and findings list in the order shown; answer is what every
// AskYesNo returns.
class RecordingView : public FindingsView {
  public:
    void ShowMessage(const std::string& text, const std::string& caption) override {
        shown.emplace_back(text, caption);
    }
    void ShowFindings(const std::vector<RuleFinding>& findings) override { lists.push_back(findings); }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        asked.emplace_back(text, caption);
        return answer;
    }

    bool answer = false;
    std::vector<Message> shown;
    std::vector<Message> asked;
    std::vector<std::vector<RuleFinding>> lists;
};

// The exact texts and captions the review must show. A change of wording there has to be made here
// too.
const Message kErrors{"规则脚本有错误，未导出：请按检查结果修改后再导出", "Error"};
const Message kWarnings{"规则脚本有警告，请看检查结果。仍要导出吗？", "ZC-RulesMaker"};

TEST(ScriptReview, ACleanScriptGoesOnWithoutAQuestion) {
    RecordingView view;
    EXPECT_TRUE(ReviewScriptForExport("ECHO a\r\nRMF C:\\Temp\\a.tmp", view));
    // The findings list is shown exactly once, even when it is empty.
    EXPECT_EQ(view.lists, (std::vector<std::vector<RuleFinding>>{{}}));
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(view.asked.empty());
}

TEST(ScriptReview, AnErrorStopsTheExportWhateverTheWarnings) {
    RecordingView view;
    view.answer = true;
    EXPECT_FALSE(ReviewScriptForExport("ECHO 50%% done\r\nRMR C:\\Windows", view));
    EXPECT_EQ(view.lists, (std::vector<std::vector<RuleFinding>>{
                              {{1, RuleProblem::OddPercentMarks}, {2, RuleProblem::ProtectedFolder}}}));
    EXPECT_EQ(view.shown, std::vector<Message>{kErrors});
    EXPECT_TRUE(view.asked.empty());
}

TEST(ScriptReview, WarningsAreAskedAboutOnce) {
    for (const bool answer : {true, false}) {
        RecordingView view;
        view.answer = answer;
        // Both ECHO lines carry percent marks, which gives two findings and one question, and the
        // review's result is the answer given.
        EXPECT_EQ(ReviewScriptForExport("ECHO 50%% done\r\nECHO 10%% more", view), answer);
        EXPECT_EQ(view.lists.at(0).size(), 2u);
        EXPECT_EQ(view.asked, std::vector<Message>{kWarnings});
        EXPECT_TRUE(view.shown.empty());
    }
}

// The end-to-end scenarios and the demonstration check their rules with
// "检查" in the real window before they export them.
TEST(ScriptReview, TheScriptsThatTheTestsExportPassTheCheck) {
    testing::TempFolder sandbox;
    for (const std::string& script :
         {std::string(testing::kPlainScript), std::string(testing::kReferenceScript),
          std::string(testing::kLockedScript), testing::SandboxScript(sandbox.Path())}) {
        // Calls the check itself, without a view: each script must give no finding at all.
        EXPECT_EQ(CheckRuleScript(script), std::vector<RuleFinding>{}) << script;
    }
}

} // namespace
} // namespace zc
