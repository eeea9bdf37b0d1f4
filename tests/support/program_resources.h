#pragma once
// What a program file carries for Explorer: its icon's images and its
// version information.
#include <string>
#include <vector>

namespace zc::testing {

// The widths of the images of the program's first icon (resource 1), in the
// order stored; empty when it has none.
std::vector<int> IconWidths(const std::string& exePath);

// A text of the program's version information, such as "FileDescription";
// empty when it has none.
std::string VersionText(const std::string& exePath, const std::string& name);

} // namespace zc::testing
