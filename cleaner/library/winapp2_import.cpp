/*
 * Checks bytes as a Winapp2 library and installs them, telling the user through UserInterface. A
 * file path is checked for size and read, then handed to ImportWinapp2Bytes, which parses the
 * bytes, refuses them when they are too large or not Winapp2, and collects the entry names. Those
 * names decide which stored switches InstallWinapp2 keeps. Only after a successful install are the
 * entry count and the skipped-key findings logged and a confirmation shown.
 */
#include "cleaner/library/winapp2_import.h"

#include "cleaner/library/winapp2_files.h"
#include "common/ini_document.h"
#include "common/winapp2/reader.h"
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <set>

namespace zc {
namespace {

// The most findings written to the log one by one. With 250 findings, 200 lines are written and
// one more line counts the other 50.
constexpr std::size_t kShownFindings = 200;

// Every refusal ends with the file path or URL, so the user can see which source was turned down.
std::string Refusal(const char* why, const std::string& source) {
    return std::string(why) + "，Winapp2 规则库未作更改：" + source;
}

void ReportFindings(UserInterface& ui, const std::vector<winapp2::Finding>& findings) {
    if (findings.empty()) {
        return;
    }
    // The total count comes first, even when only part of the list is shown below.
    std::string text = "[INFO]已跳过或有问题的键 " + std::to_string(findings.size()) + " 处：\r\n";
    for (std::size_t i = 0; i < findings.size() && i < kShownFindings; ++i) {
        text += "[INFO]" + ToGbk(winapp2::FindingText(findings[i])) + "\r\n";
    }
    if (findings.size() > kShownFindings) {
        text +=
            "[INFO]……其余 " + std::to_string(findings.size() - kShownFindings) + " 处可用 zc check 查看\r\n";
    }
    ui.AppendCleanupLog(text);
}

} // namespace

// Only the last four characters decide, without regard to ASCII case: "rules.INI" passes, and
// "ini" is too short to pass.
bool IsWinapp2FileName(const std::string& path) {
    return path.size() >= 4 && EqualsIgnoringAsciiCase(path.substr(path.size() - 4), ".ini");
}

bool ImportWinapp2Bytes(const CleanerCore& core, UserInterface& ui, const std::string& bytes,
                        const std::string& source) {
    // Only the two statuses checked below refuse the bytes; any other status goes on to install.
    const winapp2::Library library = winapp2::ReadWinapp2(bytes);
    if (library.status == winapp2::ReadStatus::TooLarge) {
        ui.ShowMessage(Refusal("文件超过 16 MiB，不是 Winapp2 规则库", source), "Error");
        return false;
    }
    if (library.status == winapp2::ReadStatus::NotWinapp2) {
        ui.ShowMessage(Refusal("这不是 Winapp2 规则库（没有含 FileKey 或 RegKey 的规则）", source), "Error");
        return false;
    }
    // Repeated entry names collapse into one, and this set is all that InstallWinapp2 uses to keep
    // switches.
    std::set<std::u16string> names;
    for (const winapp2::Entry& entry : library.entries) {
        names.insert(entry.name);
    }
    if (!InstallWinapp2(core, bytes, names)) {
        ui.ShowMessage(Refusal("无法写入程序文件夹中的规则库文件", source), "Error");
        return false;
    }
    ui.AppendCleanupLog("[INFO]已加入 Winapp2 规则库：读取 " + std::to_string(library.entries.size()) +
                        " 条规则（" + source + "）\r\n");
    // Findings are reported only after the library is installed, never for refused bytes.
    ReportFindings(ui, library.findings);
    ui.ShowMessage("已导入 Winapp2 规则库，共 " + std::to_string(library.entries.size()) + " 条规则！",
                   "Tips");
    return true;
}

bool ImportWinapp2File(const CleanerCore& core, UserInterface& ui, const std::string& path) {
    // A file larger than any library is not read at all.
    if (FileSizeOf(path) > winapp2::kLargestFile) {
        ui.ShowMessage(Refusal("文件超过 16 MiB，不是 Winapp2 规则库", path), "Error");
        return false;
    }
    // The read happens only after the size check, so an oversized file is never loaded into
    // memory.
    std::string bytes;
    if (ReadWholeFile(path, bytes) != ReadOutcome::kRead) {
        ui.ShowMessage(Refusal("无法读取该文件", path), "Error");
        return false;
    }
    return ImportWinapp2Bytes(core, ui, bytes, path);
}

// The entries argument comes first in the text and applying second, even though the parameters
// take them in the opposite order.
std::string ApplyingLine(int applying, int entries) {
    return "[INFO]Winapp2 规则库的 " + std::to_string(entries) + " 条规则中有 " + std::to_string(applying) +
           " 条适用于本机\r\n";
}

} // namespace zc
