// The cleanup page on a large sandbox: an analysis whose figures agree with
// the files on disk, its details window, a run stopped in the middle, the
// window closed during a run both ways, a second click during a run and
// the records the runs leave.
#include "cleaner/engine/size_text.h"
#include "cleaner/shell/command_ids.h"
#include "cleaner/shell/details_window.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/e2e/cleaner_session.h"
#include "tests/e2e/controls.h"
#include "tests/e2e/dialogs.h"
#include "tests/e2e/maker_session.h"
#include "tests/e2e/sandbox.h"
#include "tests/e2e/scenarios.h"
#include "tests/e2e/screenshots.h"
#include "tests/e2e/step.h"
#include "tests/support/folder_snapshot.h"

#include <cstdint>

namespace zc::e2e {
namespace {

// 100 folders of 300 ".tmp" files give 30,000 files; with big.bin, 30,001 files match the rule,
// which is the row count and the upper bound used below.
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 300;
// The question the program asks on closing during a run; both close steps require exactly this
// text.
constexpr const char* kStopQuestion = "清理正在进行，是否停止并退出？";

struct DiskTally {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    bool intact = true; // every file still has all its bytes
};

// The files the rule names: "*.tmp" below many\ and big.bin.
DiskTally TallyOnDisk(const std::string& sandbox) {
    DiskTally tally;
    for (const auto& [relative, bytes] : testing::TreeOf(sandbox)) {
        // The prefix test keeps only files under many\, so the notes.txt files and keep.txt are
        // never counted; the size check keeps the suffix compare within the string.
        const bool isTmp = relative.rfind("many\\", 0) == 0 && relative.size() > 4 &&
                           relative.compare(relative.size() - 4, 4, ".tmp") == 0;
        // Folders appear with the text "<folder>" instead of contents and are skipped; for a file,
        // the contents' length is its size.
        if (bytes != "<folder>" && (isTmp || relative == "big.bin")) {
            ++tally.files;
            tally.bytes += bytes.size();
            // A full sandbox gives 30,001 files and 30,000 * 100 + 5000 = 3,005,000 bytes; any
            // counted file shorter than 100 or 5000 bytes clears intact for good.
            tally.intact = tally.intact && bytes.size() == (isTmp ? 100u : 5000u);
        }
    }
    return tally;
}
// Called again after the stopped run to write the swept files back with their full contents.
void MakeLargeSandbox(const std::string& sandbox) {
    CreateOneDirectory(sandbox);
    CreateOneDirectory(sandbox + "\\many");
    WriteFileBytes(sandbox + "\\big.bin", std::string(5000, 'b'));
    WriteFileBytes(sandbox + "\\keep.txt", "keep");
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string path = sandbox + "\\many\\d" + std::to_string(folder);
        CreateOneDirectory(path);
        WriteFileBytes(path + "\\notes.txt", "stays");
        for (int file = 0; file < kFilesPerFolder; ++file) {
            WriteFileBytes(path + "\\f" + std::to_string(file) + ".tmp", std::string(100, 't'));
        }
    }
}

// The whole pane an analysis must leave: the ECHO line, the rule's line and the total, each with
// the same file count and byte size.
std::string AnalysisPane(const DiskTally& tally) {
    const std::string figures = FormatCount(tally.files) + " 个文件，";
    return "[INFO][Sweep]sweeping\r\n[分析]规则  Sweep：" + figures + FormatByteSize(tally.bytes) +
           "\r\n[分析]合计：" + figures + "可释放 " + FormatByteSize(tally.bytes) + "\r\n";
}

void Analyse(const CleanerSession& cleaner, const std::string& sandbox) {
    cleaner.OpenPage(Page::Cleanup);
    // Clearing first leaves only this analysis in the pane, so it can be compared as a whole.
    PressButton(cleaner.Control(ids::kClearLog));
    // The expected figures come from the disk before the analysis, and the second tally proves the
    // analysis deleted nothing.
    const DiskTally before = TallyOnDisk(sandbox);
    PressButton(cleaner.Control(ids::kAnalyse));
    Require(testing::WaitUntil([&] { return cleaner.PaneText().find("[分析]合计") != std::string::npos; },
                               kPatienceMs),
            "the analysis did not end; the pane holds\n" + cleaner.PaneText());
    // The total line can show before the program is idle again, so the exact comparison waits for
    // the idle status too.
    cleaner.WaitForStatus(kIdleStatus);
    RequireText(cleaner.PaneText(), AnalysisPane(before), "the analysis");
    const DiskTally after = TallyOnDisk(sandbox);
    Require(after.files == before.files && after.bytes == before.bytes, "the analysis deleted files");
}

// Starts a run and waits until it is working on the rule.
void StartRun(const CleanerSession& cleaner) {
    PressButton(cleaner.Control(ids::kRunCleanup));
    // Returning only once the status names the rule means a later close or stop reaches the
    // program mid-run.
    Require(testing::WaitUntil([&] { return cleaner.Status().find("正在执行规则  Sweep") != std::string::npos; },
                               kPatienceMs),
            "the run did not start; the status shows " + cleaner.Status());
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    // The search restarts one character after each hit, so overlapping hits count too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

void CleanupPage(const ScenarioFolders& folders) {
    Step("make a sandbox of 30,000 small files and export a rule that sweeps it");
    MakeLargeSandbox(folders.sandbox);
    RuleDraft rule;
    rule.name = "Sweep";
    rule.author = "E2E";
    rule.version = "1";
    rule.programName = "Sweep";
    // The RML line names the many folder with the "*.tmp" pattern and the RMF line names big.bin,
    // the same files TallyOnDisk counts.
    rule.script = "ECHO sweeping\r\nRML " + ScriptPath(folders.sandbox + "\\many") + " *.tmp True\r\nRMF " +
                  ScriptPath(folders.sandbox + "\\big.bin") + "\r\n";
    const std::string package = ExportRule(folders.maker, rule);

    Step("start Zephon Cleaner, import the rule and switch it on");
    // Held by pointer so a new session can replace it after the program has ended.
    auto cleaner = std::make_unique<CleanerSession>(folders.cleaner);
    cleaner->WaitForStatus(kIdleStatus);
    Require(!IsWindowEnabled(cleaner->Control(ids::kStopCleanup)) &&
                !IsWindowEnabled(cleaner->Control(ids::kShowDetails)),
            "\"停止\" or \"查看详情\" is enabled before any run");
    cleaner->ChooseImport(package);
    ExpectMessageBox(cleaner->ProcessId(), "Error", "已导入！");
    cleaner->SwitchOnRule("[E2E][1]Sweep 适用于：Sweep");

    Step("press \"分析\": the figures agree with the files on disk and nothing goes");
    Analyse(*cleaner, folders.sandbox);
    Screenshot(cleaner->Window(), "analysis");
    PrintLines("The analysis:", cleaner->PaneText());

    Step("press \"查看详情\": every file in a list, closed with Esc");
    PressButton(cleaner->Control(ids::kShowDetails));
    HWND details = nullptr;
    Require(testing::WaitUntil(
                [&] { return (details = FindWindowW(kDetailsWindowClass, nullptr)) != nullptr && IsWindowVisible(details); },
                kPatienceMs),
            "no details window");
    HWND list = GetWindow(details, GW_CHILD);
    const int rows = ListItemCount(list);
    // One row per matching file: 30,000 ".tmp" files plus big.bin.
    Require(rows == kFolders * kFilesPerFolder + 1, "the details list has " + std::to_string(rows) + " rows");
    Require(ListItemText(list, 0) == "Sweep", "the first row's rule is " + ListItemText(list, 0));
    Screenshot(details, "details");
    PressKey(list, VK_ESCAPE);
    Require(testing::WaitUntil([&] { return !IsWindow(details); }, kPatienceMs), "Esc left the details window open");

    Step("run, close the window and answer \"no\": the run goes on; then \"停止\"");
    // Cleared so the stop line searched for below can only come from this run.
    PressButton(cleaner->Control(ids::kClearLog));
    StartRun(*cleaner);
    Require(IsWindowEnabled(cleaner->Control(ids::kStopCleanup)) && !IsWindowEnabled(cleaner->Control(ids::kAnalyse)),
            "during a run \"停止\" is disabled or \"分析\" enabled");
    // Posted, not sent, so the test is free to find and answer the modal question the close brings
    // up.
    PostMessageW(cleaner->Window(), WM_CLOSE, 0, 0);
    const MessageBoxSeen question = AnswerMessageBox(cleaner->ProcessId(), IDNO);
    RequireText(question.text, kStopQuestion, "the question on closing during a run");
    Require(IsWindow(cleaner->Window()), "the window closed although the answer was no");
    Screenshot(cleaner->Window(), "running");
    PressButton(cleaner->Control(ids::kStopCleanup));
    cleaner->WaitForStatus(kIdleStatus);
    const std::string stoppedPane = cleaner->PaneText();
    Require(stoppedPane.find("[系统状态]已停止\r\n") != std::string::npos, "no stop line in\n" + stoppedPane);
    const DiskTally afterStop = TallyOnDisk(folders.sandbox);
    // More than zero files left proves the run stopped before the end, fewer than 30,001 that it
    // had deleted something.
    Require(afterStop.files > 0 && afterStop.files < kFolders * kFilesPerFolder + 1u,
            "the stopped run left " + std::to_string(afterStop.files) + " files");
    Require(afterStop.intact, "a file was left half deleted");
    // The stopped run must have removed the variable store it works with.
    Require(!FileExists(folders.cleaner + "\\Rules\\Temp\\Vartemp.zct"), "the variable store is left behind");
    Screenshot(cleaner->Window(), "stopped");
    PrintLines("The stopped run:", stoppedPane);

    Step("refill the sandbox, run, close the window and answer \"yes\": the run stops and the program ends");
    MakeLargeSandbox(folders.sandbox); // the stopped run may have taken most of it
    StartRun(*cleaner);
    PostMessageW(cleaner->Window(), WM_CLOSE, 0, 0);
    RequireText(AnswerMessageBox(cleaner->ProcessId(), IDYES).text, kStopQuestion, "the question");
    // Answering yes ends the process, so the session is only waited on here, not closed.
    Require(cleaner->WaitForExit(), "the program did not end after the run stopped");
    const DiskTally afterClose = TallyOnDisk(folders.sandbox);
    Require(afterClose.files > 0 && afterClose.files < kFolders * kFilesPerFolder + 1u && afterClose.intact,
            "closing during the run left " + std::to_string(afterClose.files) + " files");
    // One record for the stopped run and one for the closed one.
    Require(testing::NamesIn(folders.cleaner + "\\Bin\\Log").size() == 2, "the two runs left no two records");

    Step("start again: the analysis shows what is left; two clicks give two runs");
    // Replacing the pointer destroys the session of the ended process.
    cleaner = std::make_unique<CleanerSession>(folders.cleaner);
    cleaner->WaitForStatus(kIdleStatus);
    Analyse(*cleaner, folders.sandbox);
    PressButton(cleaner->Control(ids::kClearLog));
    PressButton(cleaner->Control(ids::kRunCleanup));
    // The second click comes while the first run is still going; the pane must then show two
    // totals and exactly two starts of the rule.
    PressButton(cleaner->Control(ids::kRunCleanup));
    Require(testing::WaitUntil([&] { return CountOf(cleaner->PaneText(), kRunTotal) == 2; }, kPatienceMs),
            "two clicks did not give two runs; the pane holds\n" + cleaner->PaneText());
    cleaner->WaitForStatus(kIdleStatus);
    const std::string pane = cleaner->PaneText();
    Require(CountOf(pane, "[系统状态]执行规则  Sweep...") == 2, "the runs overlapped:\n" + pane);
    // The first run deletes exactly what the closed run left, so its figures must equal the last
    // disk tally.
    Require(pane.find("[系统状态]规则  Sweep 已删除 " + FormatCount(afterClose.files) + " 个文件，释放 " +
                      FormatByteSize(afterClose.bytes) + "\r\n") != std::string::npos,
            "the first run's figures disagree with the files on disk:\n" + pane);
    // The first run removed everything, so the second finds nothing at all.
    Require(pane.find("[系统状态]规则  Sweep 已删除 0 个文件，释放 0 字节\r\n") != std::string::npos,
            "the second run found files:\n" + pane);
    // The first list holds files the rule sweeps and the second files it leaves alone.
    RequireSandbox(folders.sandbox, {"big.bin", "many\\d0\\f0.tmp", "many\\d99\\f299.tmp"},
                   {"keep.txt", "many\\d0\\notes.txt", "many\\d99\\notes.txt"});
    Screenshot(cleaner->Window(), "two-runs");
    PrintLines("The two runs:", pane);

    Step("each run left its record in Bin\\Log with the files it deleted");
    const std::vector<std::string> records = testing::NamesIn(folders.cleaner + "\\Bin\\Log");
    // The two earlier records plus one for each of these two runs.
    Require(records.size() == 4, std::to_string(records.size()) + " records instead of 4");
    int listingBigBin = 0;
    for (const std::string& record : records) {
        const std::string text = ReadFileBytes(folders.cleaner + "\\Bin\\Log\\" + record);
        // Each deleted file is listed as its full path, a tab, its size and a line break.
        listingBigBin += CountOf(text, folders.sandbox + "\\big.bin\t5000\r\n");
    }
    // The refill put big.bin back, so the stopped run may have deleted it too.
    Require(listingBigBin >= 1, "no record lists big.bin");
    cleaner->Close();
}

} // namespace zc::e2e
