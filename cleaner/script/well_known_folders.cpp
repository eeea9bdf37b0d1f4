/*
 * Tells by spelling alone whether a drive path names a system folder, a user profile or one of a
 * profile's listed folders. The part after the drive is compared, after FoldCase, with the exact
 * upper-case spellings listed. Subfolders and trailing backslashes therefore do not match.
 */
#include "cleaner/script/well_known_folders.h"

#include "common/folded_names.h"

#include <algorithm>
#include <iterator>

namespace zc {
namespace {

const char* const kSystemFolders[] = {
    "\\WINDOWS",       "\\WINDOWS\\SYSTEM32", "\\WINDOWS\\SYSWOW64",
    "\\PROGRAM FILES", "\\PROGRA~1",          "\\PROGRAM FILES (X86)",
    "\\PROGRA~2",      "\\PROGRAMDATA",       "\\USERS",
};

// Below "\USERS\<profile>".
const char* const kProfileFolders[] = {
    "",        "\\DESKTOP", "\\DOCUMENTS", "\\DOWNLOADS",      "\\PICTURES",
    "\\MUSIC", "\\VIDEOS",  "\\APPDATA",   "\\APPDATA\\LOCAL", "\\APPDATA\\ROAMING",
};

bool IsListed(const char* const* begin, const char* const* end, const std::string& text) {
    return std::find_if(begin, end, [&](const char* name) { return text == name; }) != end;
}

} // namespace

bool IsWellKnownProtectedFolder(const std::string& drivePath) {
    // "C:" alone fails here; "C:\" passes but matches no list, so this function never reports a
    // drive root.
    if (drivePath.size() < 3 || drivePath[1] != ':') {
        return false;
    }
    const std::string below = FoldCase(drivePath.substr(2));
    if (IsListed(std::begin(kSystemFolders), std::end(kSystemFolders), below)) {
        return true;
    }
    const std::string users = "\\USERS\\";
    if (below.compare(0, users.size(), users) != 0) {
        return false;
    }
    // The profile's own name: up to the next "\" that is not the second byte of a character.
    std::size_t end = users.size();
    for (const std::string& character : GbkCharacters(below.substr(users.size()))) {
        if (character == "\\") {
            break;
        }
        end += character.size();
    }
    // For "C:\Users\Guest\Desktop", end is 7+5 = 12 and the rest, "\DESKTOP", is listed. An empty
    // profile name, as in "C:\Users\\Desktop", gives false.
    return end > users.size() &&
           IsListed(std::begin(kProfileFolders), std::end(kProfileFolders), below.substr(end));
}

} // namespace zc
