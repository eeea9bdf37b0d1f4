#include "cleaner/library/winapp2_update.h"

#include "cleaner/library/winapp2_import.h"
#include "cleaner/net/download.h"
#include "common/winapp2/reader.h"

namespace zc {

bool UpdateWinapp2(const CleanerCore& core, UserInterface& ui, const std::string& url) {
    const Download download = DownloadWholeFile(url, winapp2::kLargestFile);
    if (!download.reason.empty()) {
        ui.AppendCleanupLog("[ERROR]无法下载 Winapp2 规则库：" + download.reason + "（" + url + "）\r\n");
        ui.ShowMessage("无法下载 Winapp2 规则库：" + download.reason + "，Winapp2 规则库未作更改", "Error");
        return false;
    }
    return ImportWinapp2Bytes(core, ui, download.bytes, url);
}

} // namespace zc
