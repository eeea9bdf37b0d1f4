#pragma once
// What one Winapp2 FileKey may remove from the in-memory machine of the
// script fuzzer, worked out before it runs and apart from the code that runs
// it: each path's variables expanded, its part before the first wildcard
// resolved as Windows resolves a path, and every removal then read back
// from its canonical path: below that folder, through folders whose names
// match the wildcard parts, to a target folder that is neither a root nor
// protected, and from there a file directly in it (or, with RECURSE or
// REMOVESELF, below it) whose name a mask matches, or with REMOVESELF a
// folder. Nothing is ever removed through a link, nothing in a protected
// folder below the target, nothing in an off-limits folder or from a folder
// never swept, no cloud placeholder, and only what a listing gave. A file of
// a personal type in the personal folder goes only when a mask names it, and
// nothing in the chat store goes.
#include "common/file_mask.h"
#include "common/folded_names.h"
#include "common/personal_files.h"
#include "common/winapp2/reader.h"
#include "common/winapp2/text16.h"
#include "common/winapp2/variables.h"
#include "tests/fakes/memory_script_host.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zc::fuzzing {

// The machine's folders as Winapp2 variables name them: "%Above%" and
// "%Root%" lead to the drive root, "%Profile%" to the protected profile by
// another spelling.
class FuzzFolders : public winapp2::FolderSource {
  public:
    std::vector<std::u16string> FoldersOf(winapp2::Folder folder) override {
        switch (folder) {
        case winapp2::Folder::LocalAppData:
            return {u"C:\\data"};
        case winapp2::Folder::UserProfile:
            return {u"C:\\Users\\tester"};
        case winapp2::Folder::ProgramFiles:
            return {u"C:\\Program Files", u"C:\\data\\sub"};
        case winapp2::Folder::SystemDrive:
            return {u"C:"};
        case winapp2::Folder::AppData:
            return {u"C:\\outside"};
        case winapp2::Folder::Documents:
            return {u"C:\\Users\\tester\\Documents"};
        default:
            return {};
        }
    }
    std::optional<std::u16string> Environment(std::u16string_view name) override {
        const std::u16string upper = winapp2::FoldCase(name);
        if (upper == u"TEMP") {
            return u"C:\\Users\\tester\\AppData\\Local\\Temp";
        }
        if (upper == u"ABOVE") {
            return u"C:\\data\\..";
        }
        if (upper == u"ROOT") {
            return u"C:\\";
        }
        if (upper == u"PROFILE") {
            return u"C:\\data\\..\\USERS\\Tester\\.";
        }
        return std::nullopt;
    }
};

// Folders of the host, canonical and folded. Whichever rule language asks,
// nothing at or below an off-limits folder is ever removed, and no sweep
// takes files from a folder never swept.
inline std::vector<std::string> CanonicalFolders(testing::MemoryScriptHost& host,
                                                 const std::vector<std::string>& spelled) {
    std::vector<std::string> folders;
    for (const std::string& folder : spelled) {
        if (const auto resolved = host.files.ResolveDirectory(folder)) {
            folders.push_back(FoldCase(resolved->canonical));
        }
    }
    return folders;
}

// The fuzz machine's personal folder and the chat store inside it, folded.
inline const std::string kPersonalFolder = "C:\\USERS\\TESTER\\DOCUMENTS";
inline const std::string kChatStore = kPersonalFolder + "\\TENCENT FILES";

// Whether the guard lets the file at the canonical path go: anywhere in the
// chat store never, in the personal folder a file of a personal type only
// when the rule names it.
inline bool PersonalGuardLets(const std::string& canonical, bool named) {
    const std::string folded = FoldCase(canonical);
    const auto below = [&folded](const std::string& folder) {
        return folded.compare(0, folder.size() + 1, folder + "\\") == 0;
    };
    if (below(kChatStore)) {
        return false;
    }
    const std::string name = canonical.substr(canonical.rfind('\\') + 1);
    return !below(kPersonalFolder) || named ||
           PersonalKindOf(std::u16string(name.begin(), name.end())) == PersonalKind::None;
}

inline bool IsAtOrBelowAny(const std::string& canonical, const std::vector<std::string>& folders) {
    const std::string folded = FoldCase(canonical);
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return folded == folder || folded.compare(0, folder.size() + 1, folder + "\\") == 0;
    });
}

class FileKeyLicence {
  public:
    // line: a "FileKey..." line, read as the text of a Winapp2 entry (a line
    // feed in it may start other keys, even other entries).
    FileKeyLicence(testing::MemoryScriptHost& host, winapp2::FolderSource& folders, const std::string& line)
        : offLimits_(CanonicalFolders(host, host.FoldersOffLimits())),
          neverSwept_(CanonicalFolders(host, host.FoldersNeverSwept())) {
        for (const std::string& folder : host.ProtectedFolders()) {
            if (const auto resolved = host.files.ResolveDirectory(folder)) {
                protected_.push_back(FoldCase(resolved->canonical));
            }
        }
        for (const winapp2::Entry& entry : winapp2::ReadWinapp2("[F *]\n" + line).entries) {
            for (const winapp2::FileKey& key : entry.fileKeys) {
                for (const std::u16string& path : winapp2::ExpandVariables(key.path, folders).paths) {
                    AddPattern(host.files, key, path);
                }
            }
        }
    }

    bool Allows(const testing::Removal& removal) const {
        const std::string removed = FoldCase(removal.removed);
        if (!removal.asListed || IsProtectedOrRoot(removed) || IsCloudPlaceholder(removed) ||
            IsAtOrBelowAny(removed, offLimits_)) {
            return false;
        }
        return std::any_of(patterns_.begin(), patterns_.end(),
                           [&](const Pattern& pattern) { return pattern.Allows(*this, removal, removed); });
    }

  private:
    struct Pattern {
        std::string folder; // folded canonical path of the part before the first wildcard
        std::vector<FileMask> parts;
        winapp2::FileKeyFlag flag = winapp2::FileKeyFlag::None;
        std::vector<FileMask> masks;
        bool matchesEveryName = false;

        bool Allows(const FileKeyLicence& licence, const testing::Removal& removal,
                    const std::string& removed) const {
            const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
            if (removed != folder && removed.compare(0, prefix.size(), prefix) != 0) {
                return false;
            }
            std::vector<std::string> names;
            for (std::size_t at = prefix.size(); removed != folder && at <= removed.size();) {
                const std::size_t end = std::min(removed.find('\\', at), removed.size());
                names.push_back(removal.removed.substr(at, end - at));
                at = end + 1;
            }
            if (names.size() < parts.size()) {
                return false;
            }
            std::string target = folder;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (!parts[i].Matches(names[i])) {
                    return false;
                }
                target += (target.back() == '\\' ? "" : "\\") + FoldCase(names[i]);
            }
            return licence.AllowsBelow(*this, target, removal, removed, names.size() - parts.size());
        }
    };

    void AddPattern(testing::MemoryFiles& files, const winapp2::FileKey& key, const std::u16string& path) {
        std::vector<std::string> parts;
        std::string part;
        for (const char16_t c : path + u'\\') {
            if (c != u'\\' && c != u'/') {
                part += files.ToText(std::u16string(1, c));
            } else if (!part.empty()) {
                parts.push_back(part);
                part.clear();
            }
        }
        std::size_t wildcard = 0;
        std::string fixed;
        for (; wildcard < parts.size() && parts[wildcard].find_first_of("*?") == std::string::npos;
             ++wildcard) {
            fixed += parts[wildcard] + "\\";
        }
        if (fixed.size() < 3 || fixed[1] != ':' || fixed[2] != '\\') {
            return;
        }
        const auto resolved = files.ResolveDirectory(fixed);
        if (!resolved) {
            return;
        }
        Pattern pattern{FoldCase(resolved->canonical), {}, key.flag, {}, false};
        pattern.masks = std::vector<FileMask>(key.masks.begin(), key.masks.end());
        pattern.matchesEveryName = std::any_of(pattern.masks.begin(), pattern.masks.end(),
                                               [](const FileMask& mask) { return mask.MatchesEveryName(); });
        for (std::size_t i = wildcard; i < parts.size(); ++i) {
            pattern.parts.emplace_back(parts[i]);
        }
        patterns_.push_back(std::move(pattern));
    }

    // depth: how many names the removed entry lies below the target folder.
    bool AllowsBelow(const Pattern& pattern, const std::string& target, const testing::Removal& removal,
                     const std::string& removed, std::size_t depth) const {
        const bool recurse = pattern.flag != winapp2::FileKeyFlag::None;
        if ((IsProtectedOrRoot(target) && (recurse || pattern.matchesEveryName)) ||
            std::find(neverSwept_.begin(), neverSwept_.end(), target) != neverSwept_.end()) {
            return false;
        }
        const bool inProtectedBelow =
            std::any_of(protected_.begin(), protected_.end(), [&](const std::string& p) {
                return IsBelow(p, target) && (removed == p || IsBelow(removed, p));
            });
        if (inProtectedBelow) {
            return false;
        }
        switch (removal.kind) {
        case testing::Removal::Kind::File: {
            const std::string name = removal.removed.substr(removal.removed.rfind('\\') + 1);
            const std::u16string wideName(name.begin(), name.end());
            return (depth == 1 || (recurse && depth > 1)) &&
                   std::any_of(pattern.masks.begin(), pattern.masks.end(),
                               [&](const FileMask& mask) { return mask.Matches(name); }) &&
                   PersonalGuardLets(removal.removed, std::any_of(pattern.masks.begin(), pattern.masks.end(),
                                                                  [&](const FileMask& mask) {
                                                                      return mask.Matches(wideName) &&
                                                                             mask.NamesFile(wideName);
                                                                  }));
        }
        case testing::Removal::Kind::Directory:
            return pattern.flag == winapp2::FileKeyFlag::RemoveSelf;
        case testing::Removal::Kind::Link:
            break;
        }
        return false;
    }

    static bool IsBelow(const std::string& path, const std::string& folder) {
        const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
        return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
    }

    bool IsProtectedOrRoot(const std::string& folded) const {
        return folded.size() == 3 ||
               std::find(protected_.begin(), protected_.end(), folded) != protected_.end();
    }

    static bool IsCloudPlaceholder(const std::string& folded) {
        for (const char* placeholder : {"C:\\DATA\\CLOUD.LOG", "C:\\DATA\\SUB\\ONLINE"}) {
            if (folded == placeholder || IsBelow(folded, placeholder)) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> protected_;
    std::vector<std::string> offLimits_;
    std::vector<std::string> neverSwept_;
    std::vector<Pattern> patterns_;
};

} // namespace zc::fuzzing
