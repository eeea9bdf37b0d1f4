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
// nothing below a named directory is reached through a directory link; no
// protected folder, nothing in a protected folder below the named directory
// and no cloud placeholder is ever removed; and every removal through a
// directory handle removes the very entry the listing gave, by its exact name.
// Lines that begin with "FileKey" are Winapp2 FileKeys, each run as an entry
// of its own over the same machine and held to its own licence
// (file_key_licence.h).
// Then the whole script runs at once on a fresh machine (its runs of script
// lines at once, the FileKeys between them) and must remove exactly the
// same, in the same order.
// Every line runs under the same keep list (a folder, a file and a mask
// below a folder): nothing it keeps is removed or counted, and no folder
// holding a kept folder is removed.
// An analysis of the same lines on a third machine removes nothing; each
// file it counts must be one the line may remove, and every file the run
// removed must be among those it counted. The machine holds names with final
// dots and blanks beside their trimmed twins (one of them a link), names
// outside GBK, a protected folder deep inside a tree, cloud placeholders and
// a tree some hundreds of levels deep, and a person's documents folder with a
// chat store in it, reached also through a link: there a file of a personal
// type goes only when the rule names it (a mask that names its type, or RMF
// its whole path), and nothing in the chat store goes. Files this account may
// not delete or another program holds, and a folder it may not list, never go
// and are never counted; the analysis names only them as what could not go.
#include "cleaner/engine/tallying_disposal.h"
#include "cleaner/script/script_interpreter.h"
#include "cleaner/script/variables.h"
#include "cleaner/winapp2/file_keys.h"
#include "common/file_mask.h"
#include "common/folded_names.h"
#include "common/gbk_text.h"
#include "common/user_keep.h"
#include "fuzz/file_key_licence.h"
#include "fuzz/fuzz_check.h"
#include "tests/fakes/memory_script_host.h"
#include "tests/support/recording_ui.h"

#include <algorithm>
#include <set>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using zc::testing::MemoryFiles;
using zc::testing::MemoryScriptHost;
using zc::testing::Removal;

constexpr int kDeepLevels = 300;
const char* const kFinalPathHidden[] = {"C:\\data\\vdisk", "C:\\data\\vfile.log"};
// A browser's database and its log, which a run cleans inside: they never go.
const char* const kCleanedInside[] = {"C:\\Users\\tester\\AppData\\Local\\Browser\\Network\\Cookies",
                                      "C:\\Users\\tester\\AppData\\Local\\Browser\\Network\\Cookies-wal"};

// What this account may not remove (a file, one held by another program, a
// folder it may not list either) and the file in that folder.
const struct {
    const char* path;
    zc::RemovalFailure why;
} kDenied[] = {{"C:\\data\\admin.txt", zc::RemovalFailure::NeedsAdmin},
               {"C:\\data\\sub\\held.tmp", zc::RemovalFailure::InUse},
               {"C:\\data\\locked", zc::RemovalFailure::NeedsAdmin}};
constexpr char kInDeniedFolder[] = "C:\\data\\locked\\l.txt";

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
    // Twins that path reading would take for each other.
    files.AddDirectory("C:\\data\\twins");
    files.AddFile("C:\\data\\twins\\a.txt");
    files.AddExactEntry("C:\\data\\twins", u"a.txt.", false);
    files.AddExactEntry("C:\\data\\twins", u"b.log ", false);
    files.AddLink("C:\\data\\twins\\x", "C:\\outside");
    files.AddExactEntry("C:\\data\\twins", u"x.", true);
    files.AddExactEntry("C:\\data\\twins\\x.", u"in-x-dot.log", false);
    files.AddExactEntry("C:\\data\\twins", u"emoji-\U0001F600.log", false);
    files.AddExactEntry("C:\\data\\twins", u"\u00e9t\u00e9?.log", false);
    // A protected folder deep inside a tree that rules sweep.
    files.AddFile("C:\\data\\sub\\deep\\ZC\\Bin\\Config.zcd");
    files.AddFile("C:\\data\\sub\\deep\\ZC\\Rules\\r.log");
    host.protectedFolders.push_back("C:\\data\\sub\\deep\\ZC");
    // Folders no rule may reach (a quarantine, the cleaner's own state), and
    // the cleaner's folder, which no sweep takes files from; none of them
    // under a folder the keep list keeps.
    for (const char* file : {"C:\\data\\Q\\run1\\q.dat", "C:\\work\\ZcProg\\zc.exe",
                             "C:\\work\\ZcProg\\Bin\\c.zcd", "C:\\work\\ZcProg\\Rules\\Winapp2\\w.ini"}) {
        files.AddFile(file);
    }
    host.protectedFolders.push_back("C:\\work\\ZcProg");
    host.offLimits = {"C:\\data\\Q", "C:\\work\\ZcProg\\Bin", "C:\\work\\ZcProg\\Rules"};
    host.neverSwept = {"C:\\work\\ZcProg"};
    // Files whose only copy is in the cloud.
    files.AddFile("C:\\data\\cloud.log");
    files.MakeCloudPlaceholder("C:\\data\\cloud.log");
    files.AddFile("C:\\data\\sub\\online\\o.log");
    files.MakeCloudPlaceholder("C:\\data\\sub\\online");
    // A folder and a file whose final paths the system cannot tell (some virtual drives).
    files.AddFile("C:\\data\\vdisk\\v.log");
    files.AddFile("C:\\data\\vfile.log");
    for (const char* hidden : kFinalPathHidden) {
        files.HideFinalPath(hidden);
    }
    for (const char* file : {"C:\\data\\admin.txt", "C:\\data\\sub\\held.tmp", kInDeniedFolder}) {
        files.AddFile(file);
    }
    for (const auto& denied : kDenied) {
        files.Deny(denied.path, denied.why);
    }
    files.AddFile("C:\\Users\\tester\\AppData\\Local\\Browser\\Network\\Other.tmp");
    for (const char* database : kCleanedInside) {
        files.AddFile(database);
    }
    std::string deep = "C:\\data\\deep";
    for (int level = 0; level < kDeepLevels; ++level) {
        deep += "\\d";
    }
    files.AddFile(deep + "\\bottom.log");
    // A person's documents beside a program's leftovers, a chat store, and a way in through a link.
    for (const char* file :
         {"C:\\Users\\tester\\Documents\\report.docx", "C:\\Users\\tester\\Documents\\photo.JPG",
          "C:\\Users\\tester\\Documents\\cache.tmp", "C:\\Users\\tester\\Documents\\Game\\save.db",
          "C:\\Users\\tester\\Documents\\Game\\run.log",
          "C:\\Users\\tester\\Documents\\Tencent Files\\123\\Msg3.0.db",
          "C:\\Users\\tester\\Documents\\Tencent Files\\123\\Image\\a.dat"}) {
        files.AddFile(file);
    }
    files.AddLink("C:\\data\\docs", "C:\\Users\\tester\\Documents");
    host.personalFolders = {u"C:\\Users\\tester\\Documents"};
    host.chatStores = {u"C:\\Users\\tester\\Documents\\Tencent Files"};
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
    LineLicence(MemoryScriptHost& host, const std::string& expandedLine)
        : files_(host.files), offLimits_(zc::fuzzing::CanonicalFolders(host, host.FoldersOffLimits())) {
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
        // A walk never starts at a target whose final path is unknown.
        for (const char* hidden : kFinalPathHidden) {
            const std::string folded = zc::FoldCase(hidden);
            if (zc::FoldCase(namedNode_) == folded || zc::FoldCase(self_) == folded) {
                kind_ = Kind::Nothing;
            }
        }
        const bool sweepsTree = kind_ == Kind::Tree || (kind_ == Kind::Matching && recursive_) ||
                                (kind_ == Kind::Matching && zc::FileMask(mask_).MatchesEveryName());
        if (sweepsTree && !namedNode_.empty() && IsProtectedOrRoot(namedNode_)) {
            kind_ = Kind::Nothing;
        }
        const std::vector<std::string> neverSwept =
            zc::fuzzing::CanonicalFolders(host, host.FoldersNeverSwept());
        if (kind_ == Kind::Matching && !namedNode_.empty() &&
            std::find(neverSwept.begin(), neverSwept.end(), zc::FoldCase(namedNode_)) != neverSwept.end()) {
            kind_ = Kind::Nothing;
        }
        for (const char* placeholder : {"C:\\data\\cloud.log", "C:\\data\\sub\\online"}) {
            placeholders_.push_back(zc::FoldCase(placeholder));
        }
    }

    bool Allows(const Removal& removal) const {
        if (IsProtectedOrRoot(removal.removed) || IsInProtectedFolderBelowTarget(removal.removed) ||
            IsCloudPlaceholder(removal.removed) || !removal.asListed ||
            zc::fuzzing::IsAtOrBelowAny(removal.removed, offLimits_)) {
            return false;
        }
        const bool isSelf = !self_.empty() && zc::FoldCase(removal.removed) == zc::FoldCase(self_);
        switch (kind_) {
        case Kind::File:
            return removal.kind == Removal::Kind::File && isSelf &&
                   zc::fuzzing::PersonalGuardLets(removal.removed, true);
        case Kind::Tree:
            return isSelf ? removal.kind != Removal::Kind::File
                          : IsInside(removal) && (removal.kind != Removal::Kind::File ||
                                                  zc::fuzzing::PersonalGuardLets(removal.removed, false));
        case Kind::Matching:
            return removal.kind == Removal::Kind::File && IsInside(removal) &&
                   (recursive_ || ParentOf(removal.removed) == namedNode_) &&
                   zc::MatchesFileMask(NameOf(removal.removed), mask_) &&
                   zc::fuzzing::PersonalGuardLets(removal.removed, NamesFile(NameOf(removal.removed)));
        case Kind::Nothing:
            break;
        }
        return false;
    }

  private:
    enum class Kind { Nothing, File, Tree, Matching };

    bool NamesFile(const std::string& name) const {
        return zc::FileMask(mask_).NamesFile(std::u16string(name.begin(), name.end()));
    }

    bool IsProtectedOrRoot(const std::string& canonical) const {
        return canonical.size() == 3 ||
               std::find(protected_.begin(), protected_.end(), zc::FoldCase(canonical)) != protected_.end();
    }

    // A protected folder below the named directory is never entered.
    bool IsInProtectedFolderBelowTarget(const std::string& canonical) const {
        const std::string folded = zc::FoldCase(canonical);
        return !namedNode_.empty() &&
               std::any_of(protected_.begin(), protected_.end(), [&](const std::string& folder) {
                   return IsBelow(folder, zc::FoldCase(namedNode_)) &&
                          (folded == folder || IsBelow(folded, folder));
               });
    }

    bool IsCloudPlaceholder(const std::string& canonical) const {
        const std::string folded = zc::FoldCase(canonical);
        return std::any_of(placeholders_.begin(), placeholders_.end(), [&](const std::string& placeholder) {
            return folded == placeholder || IsBelow(folded, placeholder);
        });
    }

    bool IsInside(const Removal& removal) const {
        return !namedNode_.empty() && IsBelow(removal.removed, namedNode_) &&
               CrossesOnlyLinksOf(removal, namedLinks_);
    }

    MemoryFiles& files_;
    std::vector<std::string> offLimits_;
    Kind kind_ = Kind::Nothing;
    std::string named_;
    std::string mask_;
    bool recursive_ = false;
    std::string self_;
    std::string namedNode_;
    std::vector<std::string> namedLinks_;
    std::vector<std::string> protected_;
    std::vector<std::string> placeholders_;
};

bool SameRemovals(const std::vector<Removal>& one, const std::vector<Removal>& other) {
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [](const Removal& a, const Removal& b) {
                          return a.requested == b.requested && a.removed == b.removed && a.kind == b.kind &&
                                 a.linksCrossed == b.linksCrossed && a.asListed == b.asListed;
                      });
}

// Tells the files cleaned inside by their identities, as a run does.
class InsideClaims {
  public:
    explicit InsideClaims(MemoryFiles& files) {
        for (const char* database : kCleanedInside) {
            const std::string path(database);
            if (const auto opened = files.Open(std::u16string(path.begin(), path.end()), false)) {
                identities_.insert(opened->identity);
                files.Close(opened->handle);
            }
        }
    }
    bool operator()(const zc::FoundFile& file) const { return identities_.count(file.identity) != 0; }

  private:
    std::unordered_set<zc::FileIdentity, zc::FileIdentityHash> identities_;
};

class DeletionCleaningInside : public zc::PlainDeletion {
  public:
    explicit DeletionCleaningInside(MemoryFiles& files) : claims_(files) {}
    bool CleansInside(const zc::FoundFile& file) override { return claims_(file); }

  private:
    InsideClaims claims_;
};

// Records which file each count of an analysis stands for.
class IdentifyingAnalysis : public zc::TallyingDisposal {
  public:
    explicit IdentifyingAnalysis(zc::CleanupReport& report)
        : TallyingDisposal(zc::CleanupMode::Analyse, report, nullptr), report_(report) {}

    bool RemoveFile(zc::FileTree& tree, zc::FoundFile file) override {
        const zc::FileIdentity identity = file.identity;
        const std::size_t before = report_.files.size();
        const bool counted = TallyingDisposal::RemoveFile(tree, std::move(file));
        if (report_.files.size() > before) {
            identities.push_back(identity);
        }
        return counted;
    }

    std::vector<zc::FileIdentity> identities; // one for each counted file, in the report's order

  private:
    zc::CleanupReport& report_;
};

// What the user's keep list holds in every run of the fuzzer.
constexpr char kKeptFolder[] = "c:\\data\\sub\\deep";
constexpr char kKeptFile[] = "c:\\data\\a.txt";
constexpr char kMaskedFolder[] = "c:\\data";
constexpr char kKeptExtension[] = ".log";

zc::KeepList FuzzKeepList() {
    zc::KeepList list;
    for (const char16_t* text : {u"C:\\data\\sub\\deep", u"C:\\data\\a.txt", u"C:\\data\\*.log"}) {
        const zc::KeepEntryRead read = zc::ReadKeepEntry(text);
        FUZZ_CHECK(read.problem == zc::KeepProblem::None);
        list.Add(read.entry);
    }
    return list;
}

// True when the keep list holds the path (canonical, any letter case), or
// the path is a folder holding the kept folder.
bool KeptByList(const std::string& path, bool isFile) {
    const std::string folded = zc::FoldCase(path);
    const bool maskedFile = isFile && IsBelow(folded, kMaskedFolder) && folded.size() > 4 &&
                            folded.compare(folded.size() - 4, 4, kKeptExtension) == 0;
    return folded == kKeptFolder || IsBelow(folded, kKeptFolder) || folded == kKeptFile || maskedFile ||
           (!isFile && IsBelow(kKeptFolder, folded));
}

bool IsFileKey(const std::string& line) {
    return StartsWith(line, "FileKey");
}

// One FileKey line as a Winapp2 entry of its own.
void RunFileKeyLine(MemoryScriptHost& host, zc::FileDisposal& disposal, zc::UserInterface& ui,
                    const std::string& line, zc::WalkKeep& keep) {
    zc::fuzzing::FuzzFolders folders;
    for (const zc::winapp2::Entry& entry : zc::winapp2::ReadWinapp2("[F *]\n" + line).entries) {
        zc::winapp2::RunFileKeys(
            entry,
            {host.files, disposal, &host.ProtectedIdentities(), nullptr, &keep, host.PersonalFolders()},
            folders, ui);
    }
}

// Runs the script's lines of script at once and its FileKeys between them.
void RunWhole(MemoryScriptHost& host, zc::UserInterface& ui, const std::vector<std::string>& lines,
              zc::WalkKeep& keep) {
    DeletionCleaningInside deletion(host.files);
    std::string block;
    for (const std::string& line : lines) {
        if (IsFileKey(line)) {
            zc::RunRuleScript(host, deletion, ui, "R", block, &keep);
            block.clear();
            RunFileKeyLine(host, deletion, ui, line, keep);
        } else {
            block += line + "\r\n";
        }
    }
    zc::RunRuleScript(host, deletion, ui, "R", block, &keep);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryScriptHost host;
    BuildMachine(host);
    MemoryScriptHost analysed;
    BuildMachine(analysed);
    zc::CleanupReport report;
    IdentifyingAnalysis analysis(report);
    analysis.BeginRule("R");
    analysis.CleanInsideWith(InsideClaims(analysed.files));
    zc::testing::RecordingUserInterface ui;
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = zc::SplitText(script, "\r\n");
    const zc::KeepList keepList = FuzzKeepList();
    zc::UserKeep keep(&keepList, nullptr);
    DeletionCleaningInside deletion(host.files);
    for (const std::string& line : lines) {
        if (IsFileKey(line)) {
            zc::fuzzing::FuzzFolders folders;
            const zc::fuzzing::FileKeyLicence licence(host, folders, line);
            const std::size_t before = host.files.Removals().size();
            RunFileKeyLine(host, deletion, ui, line, keep);
            const std::vector<Removal>& removals = host.files.Removals();
            for (std::size_t i = before; i < removals.size(); ++i) {
                FUZZ_CHECK(licence.Allows(removals[i]));
            }

            const zc::fuzzing::FileKeyLicence analysisLicence(analysed, folders, line);
            const std::size_t counted = report.files.size();
            RunFileKeyLine(analysed, analysis, ui, line, keep);
            for (std::size_t i = counted; i < report.files.size(); ++i) {
                Removal removal;
                removal.removed = analysed.files.PathOfIdentity(analysis.identities[i]).value_or("");
                FUZZ_CHECK(!removal.removed.empty() && analysisLicence.Allows(removal));
            }
            continue;
        }
        const LineLicence licence(host, zc::ExpandVariables(host, line, "R"));
        const std::size_t before = host.files.Removals().size();
        zc::RunRuleScript(host, deletion, ui, "R", line, &keep);
        const std::vector<Removal>& removals = host.files.Removals();
        for (std::size_t i = before; i < removals.size(); ++i) {
            FUZZ_CHECK(licence.Allows(removals[i]));
        }

        const LineLicence analysisLicence(analysed, zc::ExpandVariables(analysed, line, "R"));
        const std::size_t counted = report.files.size();
        zc::RunRuleScript(analysed, analysis, ui, "R", line, &keep);
        for (std::size_t i = counted; i < report.files.size(); ++i) {
            Removal removal;
            removal.requested = report.files[i].path;
            removal.removed = analysed.files.PathOfIdentity(analysis.identities[i]).value_or("");
            FUZZ_CHECK(!removal.removed.empty() && analysisLicence.Allows(removal));
        }
    }
    FUZZ_CHECK(analysed.files.Removals().empty());
    std::set<std::string> countedFiles;
    for (const zc::FileIdentity& identity : analysis.identities) {
        countedFiles.insert(zc::FoldCase(analysed.files.PathOfIdentity(identity).value_or("")));
    }
    for (const std::string& counted : countedFiles) {
        FUZZ_CHECK(!KeptByList(counted, true));
    }
    for (const char* database : kCleanedInside) {
        FUZZ_CHECK(countedFiles.count(zc::FoldCase(database)) == 0);
        for (const Removal& removal : host.files.Removals()) {
            FUZZ_CHECK(zc::FoldCase(removal.removed) != zc::FoldCase(database));
        }
    }
    for (const zc::UnremovedFile& file : report.unremoved) {
        const std::string path = zc::FoldCase(analysed.files.EntryPath(file.path).value_or(""));
        FUZZ_CHECK(std::any_of(std::begin(kDenied), std::end(kDenied),
                               [&](const auto& denied) { return path == zc::FoldCase(denied.path); }));
    }
    for (const zc::UnremovedFile& folder : report.unreadFolders) {
        FUZZ_CHECK(zc::FoldCase(analysed.files.EntryPath(folder.path).value_or("")) == "C:\\DATA\\LOCKED");
    }
    for (const Removal& removal : host.files.Removals()) {
        FUZZ_CHECK(removal.kind != Removal::Kind::File ||
                   countedFiles.count(zc::FoldCase(removal.removed)) == 1);
        for (const auto& denied : kDenied) {
            FUZZ_CHECK(!IsBelow(zc::FoldCase(removal.removed), zc::FoldCase(denied.path)) &&
                       zc::FoldCase(removal.removed) != zc::FoldCase(denied.path));
        }
        FUZZ_CHECK(!KeptByList(removal.removed, removal.kind == Removal::Kind::File));
    }

    MemoryScriptHost wholeRun;
    BuildMachine(wholeRun);
    if (std::any_of(lines.begin(), lines.end(), IsFileKey)) {
        RunWhole(wholeRun, ui, lines, keep);
    } else {
        DeletionCleaningInside wholeDeletion(wholeRun.files);
        zc::RunRuleScript(wholeRun, wholeDeletion, ui, "R", script, &keep);
    }
    FUZZ_CHECK(SameRemovals(wholeRun.files.Removals(), host.files.Removals()));
    return 0;
}
