/*
 * Finds the current user's browser profiles by checking, for each row of a fixed table, a folder
 * under the local or the roaming application-data root. FindBrowserProfiles walks the table in
 * order. A BrowserFamily::Chromium folder is scanned together with its subfolders, and a profile
 * is kept where a cookies file exists. A BrowserFamily::Firefox folder is read through its
 * profiles.ini, and a profile is kept where cookies.sqlite or places.sqlite exists. ProfileOf
 * fills each BrowserProfile with the row's name, family and process names plus the paths it found,
 * and nothing is cached, so every call reads the disk again.
 */
#include "cleaner/browsers/browser_profiles.h"

#include "common/firefox_profiles_ini.h"
#include "platform/known_folder.h"
#include "platform/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace zc {
namespace {

// Selects which of the two BrowserRoots a row's folder is joined to.
enum class Root { Local, Roaming };

// One table row; name, family and processes are copied into every profile found for it, so rows
// that share a process name give profiles that share it.
struct KnownBrowser {
    const char* name;
    BrowserFamily family;
    Root root;
    const char16_t* folder; // Chromium: the "User Data" folder; Firefox: the folder of profiles.ini
    std::vector<std::u16string> processes;
};

// A function-local static, built once on first use; its order is the order of the returned
// profiles.
const std::vector<KnownBrowser>& KnownBrowsers() {
    using F = BrowserFamily;
    static const std::vector<KnownBrowser> browsers = {
        {"Google Chrome", F::Chromium, Root::Local, u"Google\\Chrome\\User Data", {u"chrome.exe"}},
        {"Google Chrome Beta", F::Chromium, Root::Local, u"Google\\Chrome Beta\\User Data", {u"chrome.exe"}},
        {"Google Chrome Dev", F::Chromium, Root::Local, u"Google\\Chrome Dev\\User Data", {u"chrome.exe"}},
        {"Google Chrome Canary", F::Chromium, Root::Local, u"Google\\Chrome SxS\\User Data", {u"chrome.exe"}},
        {"Microsoft Edge", F::Chromium, Root::Local, u"Microsoft\\Edge\\User Data", {u"msedge.exe"}},
        {"Microsoft Edge Beta",
         F::Chromium,
         Root::Local,
         u"Microsoft\\Edge Beta\\User Data",
         {u"msedge.exe"}},
        {"Microsoft Edge Dev", F::Chromium, Root::Local, u"Microsoft\\Edge Dev\\User Data", {u"msedge.exe"}},
        {"Microsoft Edge Canary",
         F::Chromium,
         Root::Local,
         u"Microsoft\\Edge SxS\\User Data",
         {u"msedge.exe"}},
        {"Brave", F::Chromium, Root::Local, u"BraveSoftware\\Brave-Browser\\User Data", {u"brave.exe"}},
        {"Vivaldi", F::Chromium, Root::Local, u"Vivaldi\\User Data", {u"vivaldi.exe"}},
        // Opera keeps its first profile in the folder itself, more in its subfolders.
        {"Opera", F::Chromium, Root::Roaming, u"Opera Software\\Opera Stable", {u"opera.exe"}},
        {"Opera GX", F::Chromium, Root::Roaming, u"Opera Software\\Opera GX Stable", {u"opera.exe"}},
        {"360 安全浏览器", F::Chromium, Root::Roaming, u"360se6\\User Data", {u"360se.exe"}},
        {"360 极速浏览器", F::Chromium, Root::Local, u"360Chrome\\Chrome\\User Data", {u"360chrome.exe"}},
        {"360 极速浏览器 X", F::Chromium, Root::Local, u"360ChromeX\\Chrome\\User Data", {u"360ChromeX.exe"}},
        {"QQ 浏览器", F::Chromium, Root::Local, u"Tencent\\QQBrowser\\User Data", {u"QQBrowser.exe"}},
        {"Yandex", F::Chromium, Root::Local, u"Yandex\\YandexBrowser\\User Data", {u"browser.exe"}},
        {"Firefox", F::Firefox, Root::Roaming, u"Mozilla\\Firefox", {u"firefox.exe"}},
        {"Waterfox", F::Firefox, Root::Roaming, u"Waterfox", {u"waterfox.exe"}},
        {"LibreWolf", F::Firefox, Root::Roaming, u"LibreWolf", {u"librewolf.exe"}},
        {"Zen", F::Firefox, Root::Roaming, u"zen", {u"zen.exe"}},
        {"Floorp", F::Firefox, Root::Roaming, u"Floorp", {u"floorp.exe"}},
    };
    return browsers;
}

DWORD AttributesOf(const std::u16string& path) {
    return GetFileAttributesW(WideOf(path).c_str());
}

bool IsFile(const std::u16string& path) {
    // GetFileAttributesW returns INVALID_FILE_ATTRIBUTES for a path that cannot be reached, so a
    // missing path and a folder both count as no file.
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Callers treat "" as no file found, which keeps the BrowserProfile paths empty rather than
// pointing at something absent.
std::u16string IfFile(const std::u16string& path) {
    return IsFile(path) ? path : u"";
}

// The names of the folders directly in the folder (not links), sorted.
std::vector<std::u16string> SubfolderNames(const std::u16string& folder) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found = {};
    const HANDLE search = FindFirstFileExW(WideOf(folder + u"\\*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchLimitToDirectories, nullptr, 0);
    // A missing or unreadable folder gives no subfolders, and so its browser yields at most the
    // folder itself.
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::u16string name = Utf16Of(found.cFileName);
        // FindExSearchLimitToDirectories only asks the file system to filter, so files can still
        // come back and are dropped here, along with reparse points and the "." and ".." entries.
        const bool folderItself = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                                  (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
        if (folderItself && name != u"." && name != u"..") {
            names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Sorting makes the profile order independent of the order in which the file system
    // enumerates.
    std::sort(names.begin(), names.end());
    return names;
}

// The whole file, or "" when it cannot be read (profiles.ini is small).
std::string SmallFileBytes(const std::u16string& path) {
    // 1 << 20 is 1,048,576 bytes, read in a single ReadFile; anything past that is cut off, and a
    // failed read gives "".
    constexpr DWORD kMostBytes = 1 << 20;
    // FILE_SHARE_WRITE lets the open succeed while another process holds the file open for
    // writing.
    const HANDLE file = CreateFileW(WideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "";
    }
    std::string bytes(kMostBytes, '\0');
    DWORD read = 0;
    const BOOL done = ReadFile(file, bytes.data(), kMostBytes, &read, nullptr);
    CloseHandle(file);
    bytes.resize(done ? read : 0);
    return bytes;
}

BrowserProfile ProfileOf(const KnownBrowser& browser, const std::u16string& folder) {
    BrowserProfile profile;
    profile.browser = browser.name;
    profile.family = browser.family;
    profile.folder = folder;
    profile.processes = browser.processes;
    // A BrowserFamily::Firefox profile gets both file paths, while a BrowserFamily::Chromium
    // profile gets only cookies and leaves places empty.
    if (browser.family == BrowserFamily::Firefox) {
        profile.cookies = IfFile(folder + u"\\cookies.sqlite");
        profile.places = IfFile(folder + u"\\places.sqlite");
        return profile;
    }
    // Chromium moved the database into "Network"; an older profile has it in the folder itself.
    profile.cookies = IfFile(folder + u"\\Network\\Cookies");
    if (profile.cookies.empty()) {
        profile.cookies = IfFile(folder + u"\\Cookies");
    }
    return profile;
}

void AddChromiumProfiles(const KnownBrowser& browser, const std::u16string& userData,
                         std::vector<BrowserProfile>& profiles) {
    // userData itself is checked first, then each subfolder, e.g. "Default" and "Profile 1", each
    // holding Network\Cookies, give two profiles, while subfolders without a cookies file are
    // dropped.
    std::vector<std::u16string> folders = {userData};
    for (const std::u16string& name : SubfolderNames(userData)) {
        // The folder of a profile kept in userData itself (Opera's), whose "Cookies" is no profile's.
        if (name != u"Network") {
            folders.push_back(userData + u"\\" + name);
        }
    }
    for (const std::u16string& folder : folders) {
        BrowserProfile profile = ProfileOf(browser, folder);
        if (!profile.cookies.empty()) {
            profiles.push_back(std::move(profile));
        }
    }
}

void AddFirefoxProfiles(const KnownBrowser& browser, const std::u16string& root,
                        std::vector<BrowserProfile>& profiles) {
    // A missing profiles.ini reads as "", and that text is handed to the parser as is.
    for (const FirefoxProfileEntry& entry :
         ParseFirefoxProfilesIni(SmallFileBytes(root + u"\\profiles.ini"), root)) {
        BrowserProfile profile = ProfileOf(browser, entry.folder);
        // Either file is enough, so a profile with history but no cookies is still listed.
        if (!profile.cookies.empty() || !profile.places.empty()) {
            profiles.push_back(std::move(profile));
        }
    }
}

} // namespace

// Both roots come from the known-folder paths of the calling user.
BrowserRoots BrowserRootsOfThisUser() {
    return {Utf16Of(KnownFolderPath(FOLDERID_LocalAppData)),
            Utf16Of(KnownFolderPath(FOLDERID_RoamingAppData))};
}

std::vector<BrowserProfile> FindBrowserProfiles(const BrowserRoots& roots) {
    std::vector<BrowserProfile> profiles;
    for (const KnownBrowser& browser : KnownBrowsers()) {
        const std::u16string& base = browser.root == Root::Local ? roots.localAppData : roots.roamingAppData;
        // A caller can pass an empty root to skip every browser under it.
        if (base.empty()) {
            continue;
        }
        const std::u16string folder = base + u"\\" + browser.folder;
        if (browser.family == BrowserFamily::Chromium) {
            AddChromiumProfiles(browser, folder, profiles);
        } else {
            AddFirefoxProfiles(browser, folder, profiles);
        }
    }
    return profiles;
}

} // namespace zc
