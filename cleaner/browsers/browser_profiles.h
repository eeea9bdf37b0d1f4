#pragma once
// The browser profiles of this machine's user: the Chromium family's
// "User Data\<profile>" folders that hold a cookie database, and the Firefox
// family's profiles that their profiles.ini lists.
#include <string>
#include <vector>

namespace zc {

enum class BrowserFamily { Chromium, Firefox };

struct BrowserProfile {
    std::string browser; // the product's name as users know it (GBK): "Google Chrome", "360 安全浏览器"
    BrowserFamily family = BrowserFamily::Chromium;
    std::u16string folder;                 // the profile's folder
    std::u16string cookies;                // its cookie database, "" when it has none
    std::u16string places;                 // Firefox family: places.sqlite, "" when there is none
    std::vector<std::u16string> processes; // the browser's image names: "chrome.exe"
};

// The folders below which browsers keep their profiles.
struct BrowserRoots {
    std::u16string localAppData;   // %LOCALAPPDATA%
    std::u16string roamingAppData; // %APPDATA%
};

// The user's own folders, as the system knows them.
BrowserRoots BrowserRootsOfThisUser();

// Every profile found below the roots, browser by browser in a fixed order,
// each browser's profiles in the order of their folders' names (Chromium) or
// of profiles.ini (Firefox).
std::vector<BrowserProfile> FindBrowserProfiles(const BrowserRoots& roots);

} // namespace zc
