// Winapp2 FileKeys against a sandbox in memory: which files and folders each
// form of key removes, and the targets the guard and the walk refuse.
#include "cleaner/engine/tallying_disposal.h"
#include "tests/winapp2_run/sandbox.h"

namespace zc::winapp2 {
namespace {

std::string ErrorLine(const std::string& what, const std::string& label = "FileKey1") {
    return "[ERROR]执行规则  App *时，" + what + "，此位于 " + label + "\r\n";
}

std::string Refusal(const std::string& path, const std::string& label = "FileKey1") {
    return ErrorLine("路径不完整或受保护，已拒绝删除：" + path, label);
}

TEST(FileKeys, EachFormRemovesTheFilesAndFoldersItNames) {
    const struct {
        const char* keys;
        Names gone; // below the local application data folder
        std::string log;
    } cases[] = {
        {"FileKey1=%LocalAppData%\\App|*.log", {"App\\a.log"}, ""},
        // Dot-named folders are entered; the link inside the tree is not.
        {"FileKey1=%LocalAppData%\\App|*.log|RECURSE",
         {"App\\.hidden\\e.log", "App\\a.log", "App\\sub\\c.log", "App\\sub\\deep\\d.log"},
         ""},
        {"FileKey1=%LocalAppData%\\App|*.log;;*.tmp", {"App\\a.log", "App\\b.tmp"}, ""},
        // A mask without a dot is an exact name, case aside.
        {"FileKey1=%LocalAppData%\\App|lock", {"App\\LOCK"}, ""},
        {"FileKey1=%LocalAppData%\\App|*",
         {"App\\LOCK", "App\\a.log", "App\\b.tmp", "App\\keep.txt", "App\\lock.old"},
         ""},
        {"FileKey1=%LocalAppData%\\App\\|*.*",
         {"App\\LOCK", "App\\a.log", "App\\b.tmp", "App\\keep.txt", "App\\lock.old"},
         ""},
        // Each folder a wildcard matches is a target; the link among them is not.
        {"FileKey1=%LocalAppData%\\Browser\\User Data\\*\\Cache|*",
         {"Browser\\User Data\\Default\\Cache\\f1", "Browser\\User Data\\Default\\Cache\\index.txt",
          "Browser\\User Data\\Profile 1\\Cache\\g1"},
         ""},
        {"FileKey1=%LocalAppData%\\Browser\\User D?ta\\*|Prefs",
         {"Browser\\User Data\\Default\\Prefs", "Browser\\User Data\\Profile 1\\Prefs"},
         ""},
        // "Local State" matches the wildcard but is a file: no target.
        {"FileKey1=%LocalAppData%\\Browser\\User Data\\Local*|*", {}, ""},
        // REMOVESELF: the folders left empty go, the named one last; a folder
        // holding a file the masks do not name stays, without an error.
        {"FileKey1=%LocalAppData%\\Gone|*.*|REMOVESELF",
         {"Gone", "Gone\\a.x", "Gone\\s", "Gone\\s\\b.y"},
         ""},
        {"FileKey1=%LocalAppData%\\App\\sub|*.log|REMOVESELF",
         {"App\\sub\\c.log", "App\\sub\\deep\\d.log"},
         ""},
        // Each folder a wildcard path matches is a top folder: %Temp% stays.
        {"FileKey1=%Temp%\\*|*.tmp|REMOVESELF",
         {"Temp\\t1", "Temp\\t1\\a.tmp", "Temp\\t1\\inner", "Temp\\t1\\inner\\b.tmp", "Temp\\t2\\c.tmp",
          "Temp\\t3"},
         ""},
        // RECURSE removes no folder.
        {"FileKey1=%Temp%\\*|*.tmp|RECURSE",
         {"Temp\\t1\\a.tmp", "Temp\\t1\\inner\\b.tmp", "Temp\\t2\\c.tmp"},
         ""},
        {"FileKey1=%LocalAppData%\\Missing\\*|*.*|REMOVESELF", {}, ""},
        {"FileKey1=%RootDir%\\App|*.log\nFileKey2=%LocalAppData%\\App|LOCK",
         {"App\\LOCK"},
         "[INFO][App *]FileKey1 的路径含有本机没有的变量 %RootDir%，已跳过\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Sandbox sandbox;
        EXPECT_EQ(sandbox.Run(c.keys), c.log);
        EXPECT_EQ(sandbox.Gone(), Local(c.gone));
    }
}

TEST(FileKeys, ProgramFilesStandsForBothFolders) {
    Sandbox sandbox;
    EXPECT_EQ(sandbox.Run("FileKey1=%ProgramFiles%\\App|*.log"), "");
    EXPECT_EQ(sandbox.Gone(),
              (Names{"C:\\Program Files (x86)\\App\\q.log", "C:\\Program Files\\App\\p.log"}));
}

TEST(FileKeys, RootsProtectedFoldersAndUnqualifiedPathsAreRefused) {
    const struct {
        const char* keys;
        std::string log;
    } cases[] = {
        {"FileKey1=%UserProfile%|*|RECURSE", Refusal("C:\\Users\\tester")},
        {"FileKey1=%UserProfile%|*.*", Refusal("C:\\Users\\tester")},
        {"FileKey1=%SystemDrive%\\|*.log|RECURSE", Refusal("C:\\")},
        {"FileKey1=%SystemDrive%\\|*", Refusal("C:\\")},
        // A file's paths hold no "..", but a variable's value may.
        {"FileKey1=%Above%|*.*|REMOVESELF", Refusal("C:\\")},
        // Other spellings of protected folders: case, "..", wildcards.
        {"FileKey1=%Profile%|*.*|RECURSE", Refusal("C:\\Users\\TESTER")},
        {"FileKey1=%SystemDrive%\\Users\\*|*.*|REMOVESELF", Refusal("C:\\Users\\tester")},
        {"FileKey1=%SystemDrive%\\*s|*.*|RECURSE", Refusal("C:\\Program Files") + Refusal("C:\\Users")},
        // Not fully qualified.
        {"FileKey1=\\App|*.log", Refusal("\\App")},
        {"FileKey1=App\\*|*.log", Refusal("App\\*")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Sandbox sandbox;
        sandbox.machine.environment[u"ABOVE"] = u"C:\\Users\\..";
        sandbox.machine.environment[u"PROFILE"] = u"C:\\Users\\tester\\AppData\\..\\..\\TESTER";
        EXPECT_EQ(sandbox.Run(c.keys), c.log);
        EXPECT_EQ(sandbox.Gone(), Names{});
    }
}

TEST(FileKeys, AFlatSweepOfARootWithAMaskThatNamesSomeFilesCleansIt) {
    Sandbox sandbox;
    EXPECT_EQ(sandbox.Run("FileKey1=%SystemDrive%\\|*.log"), "");
    EXPECT_EQ(sandbox.Gone(), Names{"C:\\top.log"});
}

TEST(FileKeys, ProtectedFoldersInsideATreeAndCloudFilesAreKeptAndReported) {
    Sandbox sandbox;
    sandbox.host.protectedFolders.push_back(std::string(kLocal) + "\\App\\sub");
    ASSERT_TRUE(sandbox.host.files.MakeCloudPlaceholder(std::string(kLocal) + "\\App\\b.tmp"));
    EXPECT_EQ(sandbox.Run("FileKey1=%LocalAppData%\\App|*.tmp;*.log|REMOVESELF\n"
                          "FileKey2=%LocalAppData%\\App|*.tmp|RECURSE"),
              ErrorLine("仅存于云端的文件不会被删除，已保留：" + std::string(kLocal) + "\\App\\b.tmp") +
                  ErrorLine("受保护的文件夹不会被删除，已跳过：" + std::string(kLocal) + "\\App\\sub"));
    EXPECT_EQ(sandbox.Gone(), Local({"App\\.hidden", "App\\.hidden\\e.log", "App\\a.log", "App\\empty"}));
}

TEST(FileKeys, AnAnalysisCountsTheFilesTheRunRemovesAndRemovesNothing) {
    for (const char* keys :
         {"FileKey1=%Temp%\\*|*.tmp|REMOVESELF\nFileKey2=%LocalAppData%\\App|*.log|RECURSE",
          "FileKey1=%LocalAppData%\\Browser\\User Data\\*\\Cache|*"}) {
        SCOPED_TRACE(keys);
        const auto filesOf = [](const CleanupReport& report) {
            Names files;
            for (const RemovedFile& file : report.files) {
                files.push_back(file.path);
            }
            return files;
        };
        Sandbox analysed;
        CleanupReport counted;
        TallyingDisposal analysis(CleanupMode::Analyse, counted, nullptr);
        analysis.BeginRule("App *");
        EXPECT_EQ(analysed.Run(keys, &analysis), "");
        EXPECT_EQ(analysed.Gone(), Names{});

        Sandbox cleaned;
        CleanupReport removed;
        TallyingDisposal run(CleanupMode::Clean, removed, nullptr);
        run.BeginRule("App *");
        EXPECT_EQ(cleaned.Run(keys, &run), "");
        EXPECT_FALSE(removed.files.empty());
        EXPECT_EQ(filesOf(counted), filesOf(removed));
    }
}

} // namespace
} // namespace zc::winapp2
