#pragma once
// The profiles a Firefox-family browser lists in its profiles.ini (UTF-8):
// each [ProfileN] section names a folder by Path, relative to the folder of
// profiles.ini when IsRelative=1 ("Profiles/abcd.default-release") and as
// written otherwise ("D:\Firefox\Profile").
#include <string>
#include <string_view>
#include <vector>

namespace zc {

struct FirefoxProfileEntry {
    std::string name;      // Name=, as written (UTF-8)
    std::u16string folder; // the profile's folder, with "\" between names
    bool isDefault = false;
};

// The profiles in the order the file lists them; a section without a Path
// is skipped. root: the folder holding profiles.ini, such as
// "C:\Users\a\AppData\Roaming\Mozilla\Firefox".
std::vector<FirefoxProfileEntry> ParseFirefoxProfilesIni(std::string_view fileText,
                                                         const std::u16string& root);

} // namespace zc
