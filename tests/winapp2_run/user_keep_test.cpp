// The user's keep list against Winapp2 FileKeys in the sandbox in memory: it
// keeps on top of the entry's own exclusions, whatever the key's form.
#include "common/user_keep.h"
#include "tests/fakes/keep_list_of.h"
#include "tests/winapp2_run/sandbox.h"

namespace zc::winapp2 {
namespace {

std::u16string LocalWide(const char* below) {
    std::u16string path = u"C:\\Users\\tester\\AppData\\Local\\";
    for (const char* c = below; *c != '\0'; ++c) {
        path += static_cast<char16_t>(*c);
    }
    return path;
}

TEST(UserKeepFileKeys, TheListKeepsFromEveryFormOfKeyBesideTheEntrysExclusions) {
    const struct {
        const char* keys;
        std::vector<const char*> kept; // below the local application data folder
        Names gone;
        std::uint64_t keptByList;
    } cases[] = {
        {"FileKey1=%LocalAppData%\\App|*.log", {"App\\A.LOG"}, {}, 1},
        {"FileKey1=%LocalAppData%\\App|*.log|RECURSE",
         {"App\\sub"},
         {"App\\.hidden\\e.log", "App\\a.log"},
         1},
        {"FileKey1=%LocalAppData%\\App|*.log|RECURSE", {"App\\*.log"}, {}, 4},
        // REMOVESELF: the folder holding a kept file stays, and so does one kept whole though empty.
        {"FileKey1=%LocalAppData%\\Gone|*.*|REMOVESELF", {"Gone\\s\\b.y"}, {"Gone\\a.x"}, 1},
        {"FileKey1=%LocalAppData%\\App\\empty|*.*|REMOVESELF", {"App\\empty"}, {}, 1},
        {"FileKey1=%LocalAppData%\\App\\empty|*.*|REMOVESELF", {"App\\emp"}, {"App\\empty"}, 0},
        {"FileKey1=%Temp%\\*|*.tmp|REMOVESELF",
         {"Temp\\t1\\inner"},
         {"Temp\\t1\\a.tmp", "Temp\\t2\\c.tmp", "Temp\\t3"},
         1},
        // Together with the entry's exclusion: both keep, and the list counts only what it alone kept.
        {"FileKey1=%LocalAppData%\\App|*.*|RECURSE\nExcludeKey1=FILE|%LocalAppData%\\App\\|keep.txt",
         {"App\\keep.txt", "App\\sub\\deep"},
         {"App\\.hidden\\e.log", "App\\LOCK", "App\\a.log", "App\\b.tmp", "App\\lock.old", "App\\sub\\c.log"},
         1},
        // A folder that a wildcard of the key matches, below a kept one: its files stay.
        {"FileKey1=%LocalAppData%\\Browser\\User Data\\*\\Cache|*",
         {"Browser\\User Data\\Default"},
         {"Browser\\User Data\\Profile 1\\Cache\\g1"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " keeping " + c.kept.front());
        std::vector<std::u16string> texts;
        for (const char* kept : c.kept) {
            texts.push_back(LocalWide(kept));
        }
        const KeepList list = testing::KeepListOf(texts);
        UserKeep keep(&list, nullptr);
        Sandbox sandbox;
        EXPECT_EQ(sandbox.Run(c.keys, nullptr, &keep), "");
        EXPECT_EQ(sandbox.Gone(), Local(c.gone));
        EXPECT_EQ(keep.TakeKeptByList(), c.keptByList);
    }
}

} // namespace
} // namespace zc::winapp2
