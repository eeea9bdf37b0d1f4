// A whole rule script run against an in-memory machine. Each line runs on its
// own (the machine and the variable store carry over, as in one run), so
// every removal is checked against the line that caused it:
// - a target that is not fully qualified ("X:\..." or "\\server\share\...")
//   removes nothing;
// - RMF removes the one file whose path the expanded line names;
// - RMR removes the named directory, or the named link itself, or entries
//   below the named directory, unless that directory is a drive root or a
//   protected folder (found through links and short names too);
// - RML removes files below the named directory (directly in it without
//   recursion) whose long names match the mask; with recursion nothing when
//   the directory is a drive root or a protected folder;
// - any other line removes nothing;
// nothing below a named directory is reached through a directory link, and
// no protected folder is ever removed.
// Then the whole script runs at once on a fresh machine and must remove
// exactly the same, in the same order.
// An analysis of the same lines on a third machine removes nothing; each
// file it counts must be one the line may remove, and every file the run
// removed must be among those it counted.
#include "cleaner/script/script_interpreter.h"
#include "cleaner/script/tallying_disposal.h"
#include "cleaner/script/variables.h"
#include "common/file_mask.h"
#include "common/folded_names.h"
#include "common/gbk_text.h"
#include "fuzz/fuzz_check.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"

#include <algorithm>
#include <set>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using zc::testing::MemoryFiles;
using zc::testing::MemoryScriptHost;
using zc::testing::Removal;

void BuildMachine(MemoryScriptHost& host) {
    MemoryFiles& files = host.files;
    for (const char* file :
         {"C:\\data\\a.txt", "C:\\data\\b.log", "C:\\data\\My Files\\c.txt", "C:\\data\\sub\\d.log",
          "C:\\data\\sub\\deep\\e.tmp", "C:\\data\\.keep\\f.txt", "C:\\data\\\xD6\xD0\xCE\xC4\\g.log",
          "C:\\data\\\x95\x5C\\h.log", "C:\\outside\\keep.txt", "C:\\outside\\inner\\deep.log",
          "C:\\work\\w.log", "D:\\other\\z.txt", "C:\\data\\report.docx", "C:\\data\\page.html",
          "C:\\data\\sub\\old.tmp.bak", "C:\\Windows\\System32\\k.dll", "C:\\Windows\\w.log",
          "C:\\Users\\tester\\AppData\\Local\\Temp\\t.tmp", "C:\\Program Files\\app\\a.exe"}) {
        files.AddFile(file);
    }
    files.SetCurrentDirectory("C:\\data");
    files.AddLink("C:\\data\\tosys", "C:\\Windows");
    files.AddLink("C:\\data\\toroot", "D:\\");
    files.AddFile("C:\\data\\ro.txt", true);
    files.AddDirectory("C:\\data\\empty");
    files.AddLink("C:\\data\\link", "C:\\outside");
    files.AddLink("C:\\data\\sub\\inner", "C:\\outside\\inner");
    host.SetRegistryText(zc::RegistryHive::CurrentUser, "Software\\Zc", "dir", "C:\\data");
    host.SetRegistryText(zc::RegistryHive::CurrentUser, "Software\\Zc", "", "C:\\data\\sub");
    host.SetRegistryText(zc::RegistryHive::LocalMachine, "Software\\Zc", "root", "C:\\");
    host.SetRegistryText(zc::RegistryHive::LocalMachine, "Software\\Zc", "out", "C:\\outside");
    host.SetRegistryText(zc::RegistryHive::LocalMachine, "Software\\Zc", "sys", "C:\\PROGRA~1");
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Canonical paths: a drive root ends in "\", nothing else does.
bool IsBelow(const std::string& path, const std::string& directory) {
    const std::string prefix = directory.back() == '\\' ? directory : directory + "\\";
    return path.size() > prefix.size() && StartsWith(path, prefix);
}

std::string ParentOf(const std::string& path) {
    const std::string parent = path.substr(0, path.rfind('\\'));
    return parent.size() == 2 ? parent + "\\" : parent;
}

// Every link a removal went through must already lie on the way to the
// named directory itself.
bool CrossesOnlyLinksOf(const Removal& removal, const std::vector<std::string>& allowedLinks) {
    return std::all_of(
        removal.linksCrossed.begin(), removal.linksCrossed.end(), [&](const std::string& link) {
            return std::find(allowedLinks.begin(), allowedLinks.end(), link) != allowedLinks.end();
        });
}

bool IsFullyQualified(const std::string& path) {
    const auto separator = [&](size_t at) {
        return at < path.size() && (path[at] == '\\' || path[at] == '/');
    };
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       static_cast<unsigned char>(path[0]) < 0x80 && path[1] == ':' && separator(2);
    return drive || (separator(0) && separator(1));
}

std::string WithoutFinalSeparators(const std::string& path) {
    std::vector<std::string> characters = zc::GbkCharacters(path);
    while (characters.size() > 3 && (characters.back() == "\\" || characters.back() == "/")) {
        characters.pop_back();
    }
    std::string text;
    for (const std::string& character : characters) {
        text += character;
    }
    return text;
}

std::string NameOf(const std::string& canonical) {
    return canonical.substr(canonical.rfind('\\') + 1);
}

// What a line may remove, worked out before it runs.
class LineLicence {
  public:
    LineLicence(MemoryScriptHost& host, const std::string& expandedLine) : files_(host.files) {
        if (StartsWith(expandedLine, "RMF ")) {
            kind_ = Kind::File;
            named_ = zc::DoubleHashToSpace(expandedLine).substr(4);
        } else if (StartsWith(expandedLine, "RMR ")) {
            kind_ = Kind::Tree;
            named_ = zc::DoubleHashToSpace(expandedLine).substr(4);
            named_.erase(0, std::min(named_.find_first_not_of(' '), named_.size()));
        } else if (StartsWith(expandedLine, "RML ")) {
            const std::vector<std::string> fields = zc::SplitText(expandedLine, " ", 4);
            if (fields.size() == 4) {
                kind_ = Kind::Matching;
                named_ = zc::DoubleHashToSpace(fields[1]);
                mask_ = zc::DoubleHashToSpace(fields[2]);
                recursive_ = fields[3] == "True";
            }
        }
        if (!IsFullyQualified(named_)) {
            kind_ = Kind::Nothing;
            return;
        }
        for (const std::string& folder : host.ProtectedFolders()) {
            if (const auto resolved = files_.ResolveDirectory(folder)) {
                protected_.push_back(zc::FoldCase(resolved->canonical));
            }
        }
        // A directory is also named with a final separator; a file never is.
        const std::string withoutSeparators = WithoutFinalSeparators(named_);
        if (kind_ == Kind::Tree || withoutSeparators == named_) {
            self_ = files_.EntryPath(withoutSeparators).value_or("");
        }
        // RMR removes a named link itself and never what it leads to.
        const bool mayEnter = kind_ == Kind::Matching || (kind_ == Kind::Tree && !files_.IsLink(named_));
        if (const auto resolved = mayEnter ? files_.ResolveDirectory(named_) : std::nullopt) {
            namedNode_ = resolved->canonical;
            namedLinks_ = resolved->linksCrossed;
        }
        const bool sweepsTree = kind_ == Kind::Tree || (kind_ == Kind::Matching && recursive_);
        if (sweepsTree && !namedNode_.empty() && IsProtectedOrRoot(namedNode_)) {
            kind_ = Kind::Nothing;
        }
    }

    bool Allows(const Removal& removal) const {
        if (IsProtectedOrRoot(removal.removed)) {
            return false;
        }
        const bool isSelf = !self_.empty() && zc::FoldCase(removal.removed) == zc::FoldCase(self_);
        switch (kind_) {
        case Kind::File:
            return removal.kind == Removal::Kind::File && isSelf;
        case Kind::Tree:
            return isSelf ? removal.kind != Removal::Kind::File : IsInside(removal);
        case Kind::Matching:
            return removal.kind == Removal::Kind::File && IsInside(removal) &&
                   (recursive_ || ParentOf(removal.removed) == namedNode_) &&
                   zc::MatchesFileMask(NameOf(removal.removed), mask_);
        case Kind::Nothing:
            break;
        }
        return false;
    }

  private:
    enum class Kind { Nothing, File, Tree, Matching };

    bool IsProtectedOrRoot(const std::string& canonical) const {
        return canonical.size() == 3 ||
               std::find(protected_.begin(), protected_.end(), zc::FoldCase(canonical)) != protected_.end();
    }

    bool IsInside(const Removal& removal) const {
        return !namedNode_.empty() && IsBelow(removal.removed, namedNode_) &&
               CrossesOnlyLinksOf(removal, namedLinks_);
    }

    MemoryFiles& files_;
    Kind kind_ = Kind::Nothing;
    std::string named_;
    std::string mask_;
    bool recursive_ = false;
    std::string self_;
    std::string namedNode_;
    std::vector<std::string> namedLinks_;
    std::vector<std::string> protected_;
};

bool SameRemovals(const std::vector<Removal>& one, const std::vector<Removal>& other) {
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [](const Removal& a, const Removal& b) {
                          return a.requested == b.requested && a.removed == b.removed && a.kind == b.kind &&
                                 a.linksCrossed == b.linksCrossed;
                      });
}

// A file that an analysis counted, as the removal a run would make of it;
// its canonical path is empty when no such file is there.
Removal AsRemoval(MemoryFiles& files, const std::string& path) {
    Removal removal;
    removal.requested = path;
    removal.removed = files.EntryPath(path).value_or("");
    const std::size_t lastSeparator = path.rfind('\\');
    const std::string parent = path.substr(0, lastSeparator == 2 ? 3 : lastSeparator);
    if (const auto resolved = files.ResolveDirectory(parent)) {
        removal.linksCrossed = resolved->linksCrossed;
    }
    return removal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryScriptHost host;
    BuildMachine(host);
    MemoryScriptHost analysed;
    BuildMachine(analysed);
    zc::CleanupReport report;
    zc::TallyingDisposal analysis(analysed.files, zc::CleanupMode::Analyse, report, nullptr);
    analysis.BeginRule("R");
    zc::testing::RecordingUserInterface ui;
    const std::string script(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : zc::SplitText(script, "\r\n")) {
        const LineLicence licence(host, zc::ExpandVariables(host, line, "R"));
        const std::size_t before = host.files.Removals().size();
        zc::RunRuleScript(host, ui, "R", line);
        const std::vector<Removal>& removals = host.files.Removals();
        for (std::size_t i = before; i < removals.size(); ++i) {
            FUZZ_CHECK(licence.Allows(removals[i]));
        }

        const LineLicence analysisLicence(analysed, zc::ExpandVariables(analysed, line, "R"));
        const std::size_t counted = report.files.size();
        zc::RunRuleScript(analysed, analysis, ui, "R", line);
        for (std::size_t i = counted; i < report.files.size(); ++i) {
            const Removal removal = AsRemoval(analysed.files, report.files[i].path);
            FUZZ_CHECK(!removal.removed.empty() && analysisLicence.Allows(removal));
        }
    }
    FUZZ_CHECK(analysed.files.Removals().empty());
    std::set<std::string> countedFiles;
    for (const zc::RemovedFile& file : report.files) {
        countedFiles.insert(zc::FoldCase(analysed.files.EntryPath(file.path).value_or("")));
    }
    for (const Removal& removal : host.files.Removals()) {
        FUZZ_CHECK(removal.kind != Removal::Kind::File || countedFiles.count(zc::FoldCase(removal.removed)) == 1);
    }

    MemoryScriptHost wholeRun;
    BuildMachine(wholeRun);
    zc::RunRuleScript(wholeRun, ui, "R", script);
    FUZZ_CHECK(SameRemovals(wholeRun.files.Removals(), host.files.Removals()));
    return 0;
}
