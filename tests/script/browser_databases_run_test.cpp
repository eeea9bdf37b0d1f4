// A run and an analysis over browsers' profiles planted in this account's own
// folders: with sites kept, the rules that reach a cookie database clean it
// inside, keeping the kept sites' rows, and its logs stay; without kept sites
// the database goes whole; a damaged one stays as it was. The built-in
// history rule of a Firefox-family browser deletes every visit and keeps
// every bookmark.
#include "cleaner/browsers/browser_profiles.h"
#include "cleaner/library/builtin_rules.h"
#include "cleaner/library/rule_library.h"
#include "cleaner/library/winapp2_files.h"
#include "cleaner/library/winapp2_import.h"
#include "cleaner/run/cleanup_run.h"
#include "cleaner/run/running_programs.h"
#include "cleaner/store/config_values.h"
#include "cleaner/store/cookie_keep_file.h"
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/fakes/browser_databases.h"
#include "tests/script/rule_installer.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zc {
namespace {

namespace fs = std::filesystem;
using Hosts = std::vector<std::string>;

// Brave and Floorp profiles, which no other test plants.
class BrowserDatabasesRunTest : public ::testing::Test {
  protected:
    // The profiles go into this account's real app-data folders, not a temporary one, so TearDown
    // must remove them. The Chromium database holds five hosts and the Firefox database two.
    void SetUp() override {
        core_.CreateLayout();
        const BrowserRoots roots = BrowserRootsOfThisUser();
        brave_ = fs::path(roots.localAppData) / "BraveSoftware";
        floorp_ = fs::path(roots.roamingAppData) / "Floorp";
        const fs::path network = brave_ / "Brave-Browser" / "User Data" / "Default" / "Network";
        const fs::path profile = floorp_ / "Profiles" / "f";
        fs::create_directories(network);
        fs::create_directories(profile);
        chromium_ = (network / "Cookies").u16string();
        firefox_ = (profile / "cookies.sqlite").u16string();
        ASSERT_TRUE(fixtures::CreateChromiumCookies(
            chromium_, {"google.com", ".google.com", "mail.google.com", "notgoogle.com", ".bing.com"}));
        ASSERT_TRUE(fixtures::WriteFile(chromium_ + u"-journal", ""));
        ASSERT_TRUE(fixtures::WriteFile((network / "Other.tmp").u16string(), "1234"));
        ASSERT_TRUE(fixtures::CreateFirefoxCookies(firefox_, {".google.com", "example.org"}));
        ASSERT_TRUE(fixtures::WriteFile((floorp_ / "profiles.ini").u16string(),
                                        "[Profile0]\r\nIsRelative=1\r\nPath=Profiles/f\r\n"));
        // Rule P removes the Network folder's files (RML ... *.* False) and the Firefox cookie
        // file. Paths are converted to GBK, and Spaced is applied because "User Data" contains a
        // blank.
        const std::string networkText = Spaced(ToGbk(network.wstring()));
        testing::InstallRule(core_, "P",
                             "RML " + networkText + " *.* False\r\nRMF " + Spaced(ToGbk(firefox_)));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(brave_, ignored);
        fs::remove_all(floorp_, ignored);
    }

    // Replaces each blank with "##"; for example "User Data" becomes "User##Data". The search goes
    // on from the replaced spot, which now holds '#', so the loop always ends.
    static std::string Spaced(std::string path) {
        for (std::size_t at = path.find(' '); at != std::string::npos; at = path.find(' ', at)) {
            path.replace(at, 1, "##");
        }
        return path;
    }
    // Uses a fresh recording UI each time, so the returned log holds only this run; skip lists the
    // rules to leave out.
    std::string Run(CleanupMode mode, std::vector<std::string> skip = {}) {
        testing::RecordingUserInterface ui;
        CleanupRequest request;
        request.mode = mode;
        request.skip = std::move(skip);
        RunCleanup(core_, ui, request);
        return ui.cleanupLog;
    }
    static bool Has(const std::string& log, const std::string& line) {
        return log.find(line) != std::string::npos;
    }

    testing::TempFolder folder_;
    CleanerCore core_{folder_.Path()};
    fs::path brave_;
    fs::path floorp_;
    std::u16string chromium_;
    std::u16string firefox_;
};

// Keeping google.com also keeps ".google.com" and "mail.google.com" but not "notgoogle.com". Three
// rows of three sites go: notgoogle.com, .bing.com and example.org.
TEST_F(BrowserDatabasesRunTest, KeptSitesKeepTheirRowsAndEverythingElseGoes) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"google.com"}));
    const std::string chromiumBefore = fixtures::FileBytes(chromium_);

    const std::string analysis = Run(CleanupMode::Analyse);
    // The file count is only Other.tmp's 4 bytes. The cookie databases are cleaned inside, not
    // counted as files, and analysis leaves their bytes unchanged.
    EXPECT_TRUE(Has(analysis, "[分析]规则  P：1 个文件，4 字节\r\n")) << analysis;
    EXPECT_TRUE(Has(analysis, "[分析]规则  P  Cookie：删除 3 个网站的 3 条，保留 2 个网站\r\n")) << analysis;
    EXPECT_EQ(fixtures::FileBytes(chromium_), chromiumBefore);
    // The journal is not counted among the files that go: SQLite's cleaning takes care of it.
    EXPECT_TRUE(fs::exists(chromium_ + u"-journal"));

    const std::string run = Run(CleanupMode::Clean);
    EXPECT_TRUE(Has(run, "[系统状态]规则  P 已删除 1 个文件，释放 4 字节\r\n")) << run;
    EXPECT_TRUE(Has(run, "[系统状态]规则  P  Cookie：删除 3 个网站的 3 条，保留 2 个网站\r\n")) << run;
    EXPECT_EQ(fixtures::HostsIn(chromium_, "cookies", "host_key"),
              (Hosts{".google.com", "google.com", "mail.google.com"}));
    EXPECT_EQ(fixtures::HostsIn(firefox_, "moz_cookies", "host"), Hosts{".google.com"});
    EXPECT_EQ(fixtures::QueryNumber(chromium_, "SELECT COUNT(*) FROM pragma_integrity_check WHERE "
                                               "integrity_check = 'ok'"),
              1);
    EXPECT_FALSE(fs::exists(fs::path(chromium_).parent_path() / "Other.tmp"));

    // A second run finds nothing more to delete.
    const std::string again = Run(CleanupMode::Clean);
    // The kept count stays 2 while the deleted figures drop to 0.
    EXPECT_TRUE(Has(again, "[系统状态]规则  P  Cookie：删除 0 个网站的 0 条，保留 2 个网站\r\n")) << again;
}

// With no keep file, the rules delete both databases and the journal as whole files, and the log
// has no Cookie line.
TEST_F(BrowserDatabasesRunTest, WithoutKeptSitesTheDatabasesGoWhole) {
    const std::string run = Run(CleanupMode::Clean);
    EXPECT_FALSE(Has(run, "Cookie：")) << run;
    EXPECT_FALSE(fs::exists(chromium_));
    EXPECT_FALSE(fs::exists(chromium_ + u"-journal"));
    EXPECT_FALSE(fs::exists(firefox_));
}

TEST_F(BrowserDatabasesRunTest, ADamagedDatabaseStaysAsItWas) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"google.com"}));
    std::string damaged = fixtures::FileBytes(chromium_);
    // Overwrites the 16-byte SQLite header with 16 other bytes, so the file is no longer a valid
    // database while its size stays the same.
    damaged.replace(0, 16, "not a database!!");
    ASSERT_TRUE(fixtures::WriteFile(chromium_, damaged));

    const std::string run = Run(CleanupMode::Clean);
    // The damaged Brave database gets its own line and keeps its bytes, while the Floorp database
    // is still cleaned: example.org's single row goes and one site stays.
    EXPECT_TRUE(Has(run, "[系统状态]规则  P  Brave 的数据库  " + ToGbk(chromium_) + "：")) << run;
    EXPECT_EQ(fixtures::FileBytes(chromium_), damaged);
    EXPECT_TRUE(Has(run, "[系统状态]规则  P  Cookie：删除 1 个网站的 1 条，保留 1 个网站\r\n")) << run;
}

// With recoverable cleaning, databases are neither edited nor deleted: both files and the journal
// keep their bytes, and no deletion figures are logged.
TEST_F(BrowserDatabasesRunTest, ARecoverableRunLeavesTheDatabasesAsTheyWere) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"google.com"}));
    CleaningMethod method = ReadCleaningMethod(core_);
    method.recoverable = true;
    WriteCleaningMethod(core_, method);
    const std::string chromiumBefore = fixtures::FileBytes(chromium_);
    const std::string firefoxBefore = fixtures::FileBytes(firefox_);

    const std::string run = Run(CleanupMode::Clean);
    EXPECT_TRUE(Has(run, "[系统状态]规则  P  Floorp 的数据库  " + ToGbk(firefox_) +
                             "：可恢复的清理方式不清理数据库内部，保持原样\r\n"))
        << run;
    EXPECT_EQ(fixtures::FileBytes(chromium_), chromiumBefore);
    EXPECT_EQ(fixtures::FileBytes(firefox_), firefoxBefore);
    EXPECT_TRUE(fs::exists(chromium_ + u"-journal"));
    EXPECT_FALSE(Has(run, "Cookie：删除")) << run;
}

TEST_F(BrowserDatabasesRunTest, AKeptSitesStorageFoldersStayWhateverRuleReachesThem) {
    ASSERT_TRUE(WriteCookieKeepFile(core_, {"google.com"}));
    // Per-site storage folders: Chromium names them "https_<host>_0..." under the profile's
    // IndexedDB folder, and Firefox "https+++<host>" under storage\default.
    const fs::path chromium = fs::path(chromium_).parent_path().parent_path() / "IndexedDB";
    const fs::path firefox = fs::path(firefox_).parent_path() / "storage" / "default";
    const std::vector<fs::path> kept = {chromium / "https_mail.google.com_0.indexeddb.leveldb" / "000003.log",
                                        firefox / "https+++mail.google.com" / "ls" / "data.sqlite"};
    const std::vector<fs::path> gone = {chromium / "https_bing.com_0.indexeddb.leveldb" / "000003.log",
                                        firefox / "https+++example.org" / "ls" / "data.sqlite"};
    // Iterates over pointers so that both lists are planted in one loop without copying them.
    for (const std::vector<fs::path>* files : {&kept, &gone}) {
        for (const fs::path& file : *files) {
            fs::create_directories(file.parent_path());
            ASSERT_TRUE(fixtures::WriteFile(file.u16string(), "1234"));
        }
    }
    testing::InstallRule(core_, "S",
                         "RMR " + Spaced(ToGbk(chromium.wstring())) + "\r\nRMR " +
                             Spaced(ToGbk(firefox.wstring())));

    const std::string run = Run(CleanupMode::Clean);
    // Only the two planted files of the sites not kept count: 2 × 4 bytes = 8.
    EXPECT_TRUE(Has(run, "[系统状态]规则  S 已删除 2 个文件，释放 8 字节\r\n")) << run;
    EXPECT_FALSE(Has(run, "[ERROR]")) << run;
    for (const fs::path& file : kept) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    for (const fs::path& file : gone) {
        // Checks the parent folder, so the whole per-site folder must be gone, not just its file.
        EXPECT_FALSE(fs::exists(file.parent_path())) << file;
    }
}

TEST_F(BrowserDatabasesRunTest, TheHistoryRuleDeletesEveryVisitAndKeepsEveryBookmark) {
    const std::u16string places = (fs::path(firefox_).parent_path() / "places.sqlite").u16string();
    ASSERT_TRUE(fixtures::CreateFirefoxPlaces(places));
    const std::string rule = "Floorp 浏览历史（保留书签）";
    // The built-in history rule must exist in the library and start switched off, so
    // SwitchBuiltinRules is what makes it run.
    const RuleLibrary library = ReadRuleLibrary(core_, LoadWinapp2Catalog(core_, false));
    const LibraryRule* found = library.Find(RuleSource::Builtin, rule);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type, kBuiltinType);
    EXPECT_FALSE(found->enabled);
    ASSERT_TRUE(SwitchBuiltinRules(core_, {rule}, true));

    // Counts are taken before any run. Only bookmarks with an fk, which point at a place, are
    // counted, and the expected log line is built from these numbers.
    const std::int64_t visits = fixtures::QueryNumber(places, "SELECT COUNT(*) FROM moz_historyvisits");
    const std::int64_t bookmarks =
        fixtures::QueryNumber(places, "SELECT COUNT(*) FROM moz_bookmarks WHERE fk IS NOT NULL");
    ASSERT_GT(visits, 0);
    ASSERT_GT(bookmarks, 0);
    const std::string figures = "历史：删除 " + std::to_string(visits) + " 条访问记录，保留 " +
                                std::to_string(bookmarks) + " 个书签\r\n";
    const std::string placesBefore = fixtures::FileBytes(places);

    const std::string analysis = Run(CleanupMode::Analyse);
    EXPECT_TRUE(Has(analysis, "[分析]规则  " + rule + "  " + figures)) << analysis;
    EXPECT_EQ(fixtures::FileBytes(places), placesBefore);

    const std::string run = Run(CleanupMode::Clean);
    EXPECT_TRUE(Has(run, "[系统状态]执行规则  " + rule + "...\r\n")) << run;
    EXPECT_TRUE(Has(run, "[系统状态]规则  " + rule + "  " + figures)) << run;
    EXPECT_EQ(fixtures::QueryNumber(places, "SELECT COUNT(*) FROM moz_historyvisits"), 0);
    EXPECT_EQ(fixtures::QueryNumber(places, "SELECT COUNT(*) FROM moz_bookmarks WHERE fk IS NOT NULL"),
              bookmarks);
    // Checks that deleting visits removed no place that a bookmark still points at.
    EXPECT_EQ(fixtures::QueryNumber(places,
                                    "SELECT COUNT(*) FROM moz_bookmarks WHERE fk IS NOT NULL AND fk NOT "
                                    "IN (SELECT id FROM moz_places)"),
              0);

    ASSERT_TRUE(SwitchBuiltinRules(core_, {rule}, false));
    // When switched off, the rule's name does not appear anywhere in the analysis log.
    EXPECT_FALSE(Has(Run(CleanupMode::Analyse), rule)) << "a switched-off built-in rule does not run";
}

// A program that stays until it is ended, under the browser's image name.
class RunningBrowser {
  public:
    // Copies the system's notepad.exe to the given path and starts it. It then polls up to 500 ×
    // 10 ms = 5 s until the image name FLOORP.EXE is seen among running images.
    explicit RunningBrowser(const fs::path& image) {
        wchar_t system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        std::error_code ignored;
        fs::copy_file(fs::path(system) / "notepad.exe", image, fs::copy_options::overwrite_existing, ignored);
        // The path is quoted because it may contain blanks. CreateProcessW may write into its
        // command line, hence the non-const buffer from data().
        std::wstring command = L"\"" + image.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_);
        const std::string name = "FLOORP.EXE";
        for (int wait = 0; started_ && wait < 500 && RunningImageNames().count(name) == 0; ++wait) {
            Sleep(10);
        }
    }
    // Ends the process and waits for it before closing the handles, so it is gone before the
    // fixture's folder holding the copied image is removed.
    ~RunningBrowser() {
        if (started_) {
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, INFINITE);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }
    // True only if the process was created and its image name is still listed.
    bool Started() const { return started_ && RunningImageNames().count("FLOORP.EXE") != 0; }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

TEST_F(BrowserDatabasesRunTest, ARunningBrowsersHistoryAndLibraryEntriesAreAskedAboutAndLeftAsTheyWere) {
    const std::u16string places = (fs::path(firefox_).parent_path() / "places.sqlite").u16string();
    ASSERT_TRUE(fixtures::CreateFirefoxPlaces(places));
    const std::string rule = "Floorp 浏览历史（保留书签）";
    ASSERT_TRUE(SwitchBuiltinRules(core_, {rule}, true));
    // A library entry of the browser's Section, and one of another category.
    testing::RecordingUserInterface ui;
    // Both entries use DetectFile=%WinDir%, which always exists. Only the first entry names
    // Floorp's Section; the second uses LangSecRef instead.
    ASSERT_TRUE(ImportWinapp2Bytes(core_, ui,
                                   "[Floorp Cache *]\r\nSection=Floorp Web Browser\r\nDetectFile=%WinDir%\r\n"
                                   "FileKey1=%LocalAppData%\\ZcFloorpCache|*.tmp\r\n"
                                   "[Other Cache *]\r\nLangSecRef=3021\r\nDetectFile=%WinDir%\r\n"
                                   "FileKey1=%LocalAppData%\\ZcOtherCache|*.tmp\r\n",
                                   "Winapp2.ini"));
    ASSERT_TRUE(SwitchWinapp2Entries(core_, {u"Floorp Cache *", u"Other Cache *"}, true));
    const std::string placesBefore = fixtures::FileBytes(places);
    const RunningBrowser browser(folder_.Path() + "\\floorp.exe");
    ASSERT_TRUE(browser.Started());

    // Exactly two rules count as blocked by the running browser: the Section entry, listed first,
    // and the built-in history rule. "Other Cache *" is not listed.
    const std::vector<RunningProgram> running =
        RunningProgramsOf(ReadRuleLibrary(core_, LoadWinapp2Catalog(core_, true)), {}, RunningImageNames());
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0].rule, "Floorp Cache *");
    EXPECT_EQ(running[1].rule, rule);
    for (const RunningProgram& program : running) {
        EXPECT_EQ(program.programName, "Floorp");
        EXPECT_EQ(program.processName, "floorp.exe");
    }

    // Rules named in skip are logged as skipped because Floorp is running, while "Other Cache *"
    // still runs.
    const std::string skipped = Run(CleanupMode::Clean, {"Floorp Cache *", rule});
    for (const std::string& name : {std::string("Floorp Cache *"), rule}) {
        EXPECT_TRUE(Has(skipped, "[系统状态]程序  Floorp 正在运行，已跳过规则  " + name + "!\r\n"))
            << skipped;
    }
    EXPECT_TRUE(Has(skipped, "[系统状态]执行规则  Other Cache *...\r\n")) << skipped;
    // Without skip the history rule runs, but it leaves places.sqlite byte for byte as it was
    // because floorp.exe is running.
    const std::string anyway = Run(CleanupMode::Clean);
    EXPECT_TRUE(Has(anyway, "[系统状态]规则  " + rule + "  Floorp 的数据库  " + ToGbk(places) +
                                "：浏览器 floorp.exe 正在运行，保持原样\r\n"))
        << anyway;
    EXPECT_EQ(fixtures::FileBytes(places), placesBefore);
}

} // namespace
} // namespace zc
