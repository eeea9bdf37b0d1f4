#pragma once
// Files that hold names, one a line (UTF-8, CRLF): the switched-on rules of a
// rule source.
#include <set>
#include <string>
#include <vector>

namespace zc {

// The names of the file; none when there is no file.
std::set<std::u16string> ReadNameListFile(const std::string& path);
// One write of the whole list; false when it could not be written.
bool WriteNameListFile(const std::string& path, const std::set<std::u16string>& names);
// Adds the names to the file's (on) or takes them out, with one write.
bool SwitchNamesInFile(const std::string& path, const std::vector<std::u16string>& names, bool on);

} // namespace zc
