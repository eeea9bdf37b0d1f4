#include "platform/system_path.h"

#include "common/windows_path.h"
#include "platform/gbk.h"

#include <windows.h>

namespace zc {

std::wstring ToSystemPath(const std::string& path) {
    if (IsResolvedDrivePath(path)) {
        // Below MAX_PATH the plain form names the same and is quicker on some
        // systems (Wine reads the extended form more slowly).
        const std::wstring wide = ToWide(path);
        return wide.size() < MAX_PATH ? wide : L"\\\\?\\" + wide;
    }
    const WindowsPath read = ReadWindowsPath(path);
    if (!read.IsFullyQualified()) {
        return ToWide(path);
    }
    std::string text =
        read.form == PathForm::Drive ? "\\\\?\\" + read.text : "\\\\?\\UNC\\" + read.text.substr(2);
    if (read.endsInSeparator && !read.IsVolumeRoot()) {
        text += "\\";
    }
    return ToWide(text);
}

} // namespace zc
