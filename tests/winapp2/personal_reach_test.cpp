// Which FileKeys reach a person's own folders with masks that take files by
// wildcards alone: the entries the rule list marks.
#include "common/utf8_text.h"
#include "common/winapp2/personal_reach.h"
#include "common/winapp2/reader.h"
#include "tests/winapp2/fake_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc::winapp2 {
namespace {

TEST(PersonalReach, KeysIntoPersonalFoldersWithUnspecificMasksAreFound) {
    FakeMachine machine;
    machine.folders[Folder::UserProfile] = {u"C:\\Users\\tester"};
    machine.folders[Folder::Documents] = {u"C:\\Users\\tester\\Documents"};
    machine.folders[Folder::Video] = {u"C:\\Users\\tester\\Videos"};
    machine.folders[Folder::LocalAppData] = {u"C:\\Users\\tester\\AppData\\Local"};
    const std::vector<std::u16string> places = {u"C:\\Users\\tester\\Documents", u"C:\\Users\\tester\\Videos",
                                                u"C:\\Users\\tester\\Documents\\Tencent Files"};
    const struct {
        const char* key;
        std::vector<std::u16string> reached; // the folders as they expand, in order
    } cases[] = {
        // The QQ and DivX shapes.
        {"FileKey2=%UserProfile%\\Documents\\Tencent Files|*|RECURSE",
         {u"C:\\Users\\tester\\Documents\\Tencent Files"}},
        {"FileKey5=%UserProfile%\\Videos\\DivX Movies|*|RECURSE",
         {u"C:\\Users\\tester\\Videos\\DivX Movies"}},
        {"FileKey1=%Documents%|*.*", {u"C:\\Users\\tester\\Documents"}},
        {"FileKey1=%Documents%\\Game*\\Saves|*.sav;*.?*", {u"C:\\Users\\tester\\Documents\\Game*\\Saves"}},
        {"FileKey1=%UserProfile%\\*\\Cache|*", {u"C:\\Users\\tester\\*\\Cache"}},
        // A sweep of the profile below it reaches them; a flat one does not.
        {"FileKey1=%UserProfile%|*.*|RECURSE", {u"C:\\Users\\tester"}},
        {"FileKey1=%UserProfile%|*.*", {}},
        {"FileKey1=C:\\Users\\*|*|REMOVESELF", {u"C:\\Users\\*"}},
        // Masks that name their files, and folders elsewhere.
        {"FileKey1=%Documents%|*.log;*.tmp|RECURSE", {}},
        {"FileKey1=%Documents%\\App|settings.ini", {}},
        {"FileKey1=%LocalAppData%\\App|*|RECURSE", {}},
        {"FileKey1=%UserProfile%\\Documents2|*.*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Library library = ReadWinapp2(std::string("[A *]\n") + c.key);
        ASSERT_EQ(library.entries.size(), 1u);
        std::vector<std::u16string> reached;
        for (const PersonalReach& reach : PersonalReaches(library.entries[0], machine, places)) {
            EXPECT_EQ(reach.key, &library.entries[0].fileKeys[0]);
            reached.push_back(reach.folder);
        }
        EXPECT_EQ(reached, c.reached);
    }
}

} // namespace
} // namespace zc::winapp2
