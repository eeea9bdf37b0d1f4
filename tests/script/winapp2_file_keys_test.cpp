// Winapp2 FileKeys on real files under Wine: folders found through wildcards
// by handles, names outside GBK from the file to the removal, exclusions and
// the folders they keep, and refusals of protected folders.
#include "cleaner/winapp2/file_keys.h"
#include "common/protected_set.h"
#include "common/winapp2/reader.h"
#include "platform/gbk.h"
#include "platform/system_tree.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/winapp2/fake_machine.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace zc::winapp2 {
namespace {

using Names = std::vector<std::u16string>;

// "été ő": "ő" is outside GBK.
const std::u16string kSummer = u"\u00e9t\u00e9 \u0151";

// Fixture whose fake machine maps LocalAppData to the temp root and UserProfile to root\Profile,
// so every key in these tests resolves inside the temp folder.
class RealFileKeys : public ::testing::Test {
  protected:
    // folder_ is declared before root_, so it is constructed first and its path is ready here;
    // swapping the two member declarations would read a folder not yet built.
    RealFileKeys() : root_(Wide(ToWide(folder_.Path()))) {
        machine_.folders[Folder::LocalAppData] = {root_};
        machine_.folders[Folder::UserProfile] = {root_ + u"\\Profile"};
        Make({u"App\\" + kSummer + u"\\a.log", u"App\\" + kSummer + u"\\sub\\b.log", u"App\\keep\\k.txt",
              u"App\\keep\\k.log", u"App\\.dot\\c.log", u"App\\top.log", u"Profile\\p.log",
              u"Profile\\Desktop\\d.log"});
    }

    // Copies each wchar_t into a char16_t one unit at a time, which keeps UTF-16 text intact
    // because wchar_t is 16 bits on Windows.
    static std::u16string Wide(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
    std::wstring PathOf(const std::u16string& relative) const {
        const std::u16string path = root_ + u"\\" + relative;
        return std::wstring(path.begin(), path.end());
    }

    // Files with their folders.
    void Make(const Names& files) {
        for (const std::u16string& file : files) {
            // Creates each parent folder, one prefix per backslash: for App\été ő\sub\b.log the
            // separators sit at 3, 9 and 13, giving App, App\été ő and App\été ő\sub. The result
            // is not checked, so a folder already made for an earlier file does not stop the loop.
            for (std::size_t at = file.find(u'\\'); at != std::u16string::npos;
                 at = file.find(u'\\', at + 1)) {
                CreateDirectoryW(PathOf(file.substr(0, at)).c_str(), nullptr);
            }
            const HANDLE handle =
                CreateFileW(PathOf(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(handle, INVALID_HANDLE_VALUE);
            CloseHandle(handle);
        }
    }

    // Keeps the input order, so each expected list must name the survivors in the order they were
    // asked for.
    Names Existing(const Names& entries) const {
        Names found;
        for (const std::u16string& entry : entries) {
            if (GetFileAttributesW(PathOf(entry).c_str()) != INVALID_FILE_ATTRIBUTES) {
                found.push_back(entry);
            }
        }
        return found;
    }

    // Runs the entry (UTF-8 text); returns the pane's lines.
    std::string Run(const std::string& keys) {
        const Library library = ReadWinapp2("[App *]\n" + keys);
        EXPECT_EQ(library.entries.size(), 1u);
        // Profile and Profile\Desktop are the protected folders; keys that reach them are expected
        // to be refused or skipped.
        const ProtectedSet protectedFolders = ProtectedSet::Resolve(
            SystemTree(), {folder_.Path() + "\\Profile", folder_.Path() + "\\Profile\\Desktop"});
        PlainDeletion deletion;
        testing::RecordingUserInterface ui;
        RunFileKeys(library.entries.at(0), {SystemTree(), deletion, &protectedFolders, nullptr}, machine_,
                    ui);
        // Only the pane's log comes back, so an empty string means the keys ran without logging
        // any line.
        return ui.cleanupLog;
    }

    testing::TempFolder folder_;
    const std::u16string root_;
    FakeMachine machine_;
};

TEST_F(RealFileKeys, WildcardFoldersWithNamesOutsideGbkAreSweptAndEmptiedFoldersGo) {
    // App\* matches the folders été ő, keep and .dot but not App itself. Their .log files go and
    // REMOVESELF removes the folders left empty; keep stays for k.txt, and App\top.log is
    // untouched.
    EXPECT_EQ(Run("FileKey1=%LocalAppData%\\App\\*|*.log|REMOVESELF"), "");
    EXPECT_EQ(Existing({u"App", u"App\\" + kSummer, u"App\\.dot", u"App\\keep", u"App\\keep\\k.txt",
                        u"App\\keep\\k.log", u"App\\top.log"}),
              (Names{u"App", u"App\\keep", u"App\\keep\\k.txt", u"App\\top.log"}));
}

TEST_F(RealFileKeys, APathNamingAFolderOutsideGbkReachesIt) {
    // Without RECURSE only a.log directly in the named folder goes; sub\b.log stays.
    EXPECT_EQ(Run(u8"FileKey1=%LocalAppData%\\App\\\u00e9t\u00e9 \u0151|a.log"), "");
    EXPECT_EQ(Existing({u"App\\" + kSummer + u"\\a.log", u"App\\" + kSummer + u"\\sub\\b.log"}),
              (Names{u"App\\" + kSummer + u"\\sub\\b.log"}));
}

TEST_F(RealFileKeys, ExcludedFilesAndTheFoldersHoldingThemStay) {
    // A.LOG matches a.log despite the case, and k* keeps k.txt in keep. The sub folder emptied of
    // b.log and the .dot folder go, while été ő stays because it still holds a.log.
    EXPECT_EQ(Run("FileKey1=%LocalAppData%\\App\\*|*|REMOVESELF\n"
                  "ExcludeKey1=FILE|%LocalAppData%\\App\\*\\|A.LOG\n"
                  "ExcludeKey2=PATH|%LocalAppData%\\App\\k*\\|*.txt"),
              "");
    EXPECT_EQ(Existing({u"App\\" + kSummer + u"\\a.log", u"App\\" + kSummer + u"\\sub", u"App\\keep\\k.txt",
                        u"App\\keep\\k.log", u"App\\.dot"}),
              (Names{u"App\\" + kSummer + u"\\a.log", u"App\\keep\\k.txt"}));
}

TEST_F(RealFileKeys, TheProfileAndAProtectedFolderInsideATreeAreKept) {
    const std::string profile = folder_.Path() + "\\Profile";
    // FileKey1 names the protected profile and FileKey2 reaches it through a wildcard, so both are
    // refused. FileKey3 only skips it while recursing from the root, so App\top.log still goes.
    EXPECT_EQ(Run("FileKey1=%UserProfile%|*|RECURSE\nFileKey2=%LocalAppData%\\Prof*|*.log|RECURSE\n"
                  "FileKey3=%LocalAppData%|*.log|RECURSE"),
              "[ERROR]执行规则  App *时，路径不完整或受保护，已拒绝删除：" + profile +
                  "，此位于 FileKey1\r\n" + "[ERROR]执行规则  App *时，路径不完整或受保护，已拒绝删除：" +
                  profile + "，此位于 FileKey2\r\n" +
                  "[ERROR]执行规则  App *时，受保护的文件夹不会被删除，已跳过：" + profile +
                  "，此位于 FileKey3\r\n");
    EXPECT_EQ(Existing({u"Profile\\p.log", u"Profile\\Desktop\\d.log", u"App\\top.log"}),
              (Names{u"Profile\\p.log", u"Profile\\Desktop\\d.log"}));
}

} // namespace
} // namespace zc::winapp2
