#include "cleaner/library/winapp2_files.h"

#include "common/utf8_text.h"
#include "platform/file_system.h"

namespace zc {

std::optional<std::string> ReadStoredWinapp2(const CleanerCore& core) {
    std::string bytes;
    if (ReadWholeFile(core.PathOf(kWinapp2File), bytes) != ReadOutcome::kRead) {
        return std::nullopt;
    }
    return bytes;
}

std::set<std::u16string> ReadWinapp2Switches(const CleanerCore& core) {
    const std::u16string text = Utf8ToUtf16(ReadFileBytes(core.PathOf(kWinapp2Switches)));
    std::set<std::u16string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        std::u16string name = text.substr(start, end - start);
        if (!name.empty() && name.back() == u'\r') {
            name.pop_back();
        }
        if (!name.empty()) {
            names.insert(std::move(name));
        }
        start = end + 1;
    }
    return names;
}

bool WriteWinapp2Switches(const CleanerCore& core, const std::set<std::u16string>& switchedOn) {
    std::u16string text;
    for (const std::u16string& name : switchedOn) {
        text += name + u"\r\n";
    }
    CreateOneDirectory(core.PathOf(kWinapp2Folder));
    return WriteFileBytes(core.PathOf(kWinapp2Switches), Utf16ToUtf8(text));
}

bool SwitchWinapp2Entries(const CleanerCore& core, const std::vector<std::u16string>& names, bool on) {
    std::set<std::u16string> switchedOn = ReadWinapp2Switches(core);
    for (const std::u16string& name : names) {
        if (on) {
            switchedOn.insert(name);
        } else {
            switchedOn.erase(name);
        }
    }
    return WriteWinapp2Switches(core, switchedOn);
}

bool InstallWinapp2(const CleanerCore& core, const std::string& bytes, const std::set<std::u16string>& names) {
    CreateOneDirectory(core.PathOf("\\Rules"));
    CreateOneDirectory(core.PathOf(kWinapp2Folder));
    if (!WriteFileBytes(core.PathOf(kWinapp2File), bytes)) {
        return false;
    }
    std::set<std::u16string> kept;
    for (const std::u16string& name : ReadWinapp2Switches(core)) {
        if (names.count(name) != 0) {
            kept.insert(name);
        }
    }
    WriteWinapp2Switches(core, kept);
    return true;
}

bool IsWinapp2Installed(const CleanerCore& core) {
    return FileExists(core.PathOf(kWinapp2File));
}

bool RemoveWinapp2(const CleanerCore& core) {
    DeleteOneFile(core.PathOf(kWinapp2Switches));
    DeleteOneFile(core.PathOf(kWinapp2File));
    RemoveEmptyDirectory(core.PathOf(kWinapp2Folder));
    return !IsWinapp2Installed(core);
}

} // namespace zc
