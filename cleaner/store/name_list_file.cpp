/*
 * Keeps sets of names in plain text files, one name a line, and switches names on or off with a
 * single read and a single write.
 */
#include "cleaner/store/name_list_file.h"

#include "common/utf8_text.h"
#include "platform/file_system.h"

namespace zc {

// Lines are split at LF and lose one trailing CR. Blank lines are dropped and repeats merge in the
// set, but other blanks stay part of the name.
std::set<std::u16string> ReadNameListFile(const std::string& path) {
    const std::u16string text = Utf8ToUtf16(ReadFileBytes(path));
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

bool WriteNameListFile(const std::string& path, const std::set<std::u16string>& names) {
    std::u16string text;
    for (const std::u16string& name : names) {
        // The set writes the names in sorted order, each ending in CRLF.
        text += name + u"\r\n";
    }
    return WriteFileBytes(path, Utf16ToUtf8(text));
}

bool SwitchNamesInFile(const std::string& path, const std::vector<std::u16string>& names, bool on) {
    std::set<std::u16string> switchedOn = ReadNameListFile(path);
    for (const std::u16string& name : names) {
        if (on) {
            switchedOn.insert(name);
        } else {
            switchedOn.erase(name);
        }
    }
    return WriteNameListFile(path, switchedOn);
}

} // namespace zc
