#include "platform/system_path.h"

#include "common/windows_path.h"
#include "platform/gbk.h"

namespace zc {

std::wstring ToSystemPath(const std::string& path) {
    if (IsResolvedDrivePath(path)) {
        return ToWide("\\\\?\\" + path);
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
