// Winapp2 ExcludeKeys against the sandbox in memory: the files they name
// stay, and so do the folders that hold them.
#include "tests/winapp2_run/sandbox.h"

namespace zc::winapp2 {
namespace {

TEST(Exclusions, KeptFilesAndTheFoldersHoldingThemStay) {
    const struct {
        const char* keys;
        Names gone; // below the local application data folder
    } cases[] = {
        // FILE: one literal name in the folder, not below it.
        {"FileKey1=%LocalAppData%\\App|*.*|RECURSE\nExcludeKey1=FILE|%LocalAppData%\\App\\|KEEP.TXT",
         {"App\\.hidden\\e.log", "App\\LOCK", "App\\a.log", "App\\b.tmp", "App\\lock.old", "App\\sub\\c.log",
          "App\\sub\\deep\\d.log", "App\\sub\\deep\\x.dat"}},
        // PATH: masks in the folder and below it; the folders holding kept files stay.
        {"FileKey1=%LocalAppData%\\App\\sub|*|REMOVESELF\nExcludeKey1=PATH|%LocalAppData%\\App\\|*.dat",
         {"App\\sub\\c.log", "App\\sub\\deep\\d.log"}},
        {"FileKey1=%LocalAppData%\\App\\sub|*|REMOVESELF\nExcludeKey1=PATH|%LocalAppData%\\App\\sub\\deep\\",
         {"App\\sub\\c.log"}},
        // Folders with wildcards, matched by the listings as FileKeys are.
        {"FileKey1=%Temp%\\*|*|REMOVESELF\nExcludeKey1=FILE|%Temp%\\t*\\|a.tmp",
         {"Temp\\t1\\inner", "Temp\\t1\\inner\\b.tmp", "Temp\\t2\\c.tmp", "Temp\\t2\\keep.dat", "Temp\\t2",
          "Temp\\t3"}},
        {"FileKey1=%Temp%\\*|*|REMOVESELF\nExcludeKey1=PATH|%Temp%\\*\\|*.dat;b.*",
         {"Temp\\t1\\a.tmp", "Temp\\t2\\c.tmp", "Temp\\t3"}},
        {"FileKey1=%LocalAppData%\\Browser\\User Data\\*\\Cache|*\n"
         "ExcludeKey1=PATH|%LocalAppData%\\Browser\\User Data\\Prof*\\",
         {"Browser\\User Data\\Default\\Cache\\f1", "Browser\\User Data\\Default\\Cache\\index.txt"}},
        // An exclusion names the folder, never a file of the same name.
        {"FileKey1=%LocalAppData%\\App|*.log\nExcludeKey1=FILE|%LocalAppData%\\App\\sub\\|a.log",
         {"App\\a.log"}},
        // A registry exclusion keeps no file.
        {"FileKey1=%LocalAppData%\\App|*.log\nExcludeKey1=REG|HKCU\\Software\\App", {"App\\a.log"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Sandbox sandbox;
        EXPECT_EQ(sandbox.Run(c.keys), "");
        EXPECT_EQ(sandbox.Gone(), Local(c.gone));
    }
}

TEST(Exclusions, AnEntryWhoseExclusionCannotBePlacedRunsNoFileKey) {
    const struct {
        const char* keys;
        const char* label;
    } cases[] = {
        {"FileKey1=%LocalAppData%\\App|*.log\nExcludeKey2=FILE|%RootDir%\\App\\|a.log", "ExcludeKey2"},
        {"FileKey1=%LocalAppData%\\App|*.log\nExcludeKey1=PATH|\\App\\|*.log", "ExcludeKey1"},
        // A malformed exclusion is lost when the file is read.
        {"FileKey1=%LocalAppData%\\App|*.log\nExcludeKey1=SOMETHING|%LocalAppData%\\App\\|a.log",
         "ExcludeKey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Sandbox sandbox;
        EXPECT_EQ(
            sandbox.Run(c.keys),
            "[ERROR]执行规则  App *时，排除项无法在本机使用，为免误删已跳过此规则的全部文件项，此位于 " +
                std::string(c.label) + "\r\n");
        EXPECT_EQ(sandbox.Gone(), Names{});
    }
}

TEST(Exclusions, FoldersWhoseFinalPathIsUnknownAreNeitherSweptNorKept) {
    // Below a folder the system cannot place, every folder a wildcard finds is left alone.
    Sandbox swept;
    ASSERT_TRUE(swept.host.files.HideFinalPath(std::string(kLocal) + "\\Temp"));
    const std::string log = swept.Run("FileKey1=%Temp%\\t*|*.tmp");
    for (const char* folder : {"t1", "t2", "t3"}) {
        EXPECT_NE(log.find(std::string("无法确定目标的实际路径，已跳过：") + kLocal + "\\Temp\\" + folder),
                  std::string::npos)
            << log;
    }
    EXPECT_EQ(swept.Gone(), Names{});

    // An exclusion that cannot be placed by its final path keeps nothing, so the entry runs no FileKey.
    Sandbox excluded;
    ASSERT_TRUE(excluded.host.files.HideFinalPath(std::string(kLocal) + "\\App\\sub"));
    EXPECT_EQ(excluded.Run("FileKey1=%LocalAppData%\\App|*.log|RECURSE\n"
                           "ExcludeKey1=PATH|%LocalAppData%\\App\\sub\\"),
              "[ERROR]执行规则  App *时，排除项无法在本机使用，为免误删已跳过此规则的全部文件项，此位于 "
              "ExcludeKey1\r\n");
    EXPECT_EQ(excluded.Gone(), Names{});
}

} // namespace
} // namespace zc::winapp2
