/*
 * Gets Winapp2 library bytes either from a download or from the copy in the program folder, then
 * hands them to the import functions. Those functions do every check and the install. A failure
 * before that point is both logged as an "[ERROR]" line and shown as a message.
 */
#include "cleaner/library/winapp2_update.h"

#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_import.h"
#include "cleaner/net/download.h"
#include "common/winapp2/reader.h"
#include "platform/file_system.h"

namespace zc {

bool UpdateWinapp2(const CleanerCore& core, UserInterface& ui, const std::string& url) {
    // The download is capped at the library size limit, so a file too large to be a library is
    // refused before it is parsed.
    const Download download = DownloadWholeFile(url, winapp2::kLargestFile);
    if (!download.reason.empty()) {
        ui.AppendCleanupLog("[ERROR]无法下载 Winapp2 规则库：" + download.reason + "（" + url + "）\r\n");
        ui.ShowMessage("无法下载 Winapp2 规则库：" + download.reason + "，Winapp2 规则库未作更改", "Error");
        return false;
    }
    // The URL becomes the source named in every import message.
    return ImportWinapp2Bytes(core, ui, download.bytes, url);
}

bool ImportBundledWinapp2(const CleanerCore& core, UserInterface& ui) {
    const std::string path = core.PathOf(kBundledWinapp2File);
    // The existence check comes first, so a missing bundled file gets its own message rather than
    // the general "cannot read" refusal.
    if (!FileExists(path)) {
        ui.AppendCleanupLog("[ERROR]找不到随附的 Winapp2 规则库：程序文件夹中没有 Winapp2.ini（" + path +
                            "）\r\n");
        ui.ShowMessage("找不到随附的 Winapp2 规则库：程序文件夹中没有 Winapp2.ini，Winapp2 规则库未作更改",
                       "Error");
        return false;
    }
    return ImportWinapp2File(core, ui, path);
}

} // namespace zc
