// Folders the system names in UTF-16 become the GBK text our stores use
// without ever naming another folder: as they are when GBK holds them, by
// their short names when it does not, and not at all when neither works.
#include "platform/file_system.h"
#include "platform/gbk.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace zc {
namespace {

TEST(GbkFolderPath, NamesTheSameFolderOrNone) {
    const testing::TempFolder temp;
    const std::wstring base = ToWide(temp.Path());
    const struct {
        std::wstring name;
        bool present;
        bool keepsItsName; // GBK holds the name as it is
    } cases[] = {
        {L"plain", true, true},
        {L"\u4e2d\u6587\u6587\u4ef6\u5939", true, true},
        {L"\u0141\u00f3d\u017a", true, false},
        {L"\ud55c\uad6d", true, false},
        {L"J\u00f6rg", true, false},
        // Not there: it has no short name either, and no lossy spelling stands in for it.
        {L"\u0141\u00f3d\u017a-missing", false, false},
    };
    for (const auto& c : cases) {
        const std::wstring folder = base + L"\\" + c.name;
        SCOPED_TRACE(ToGbk(folder));
        if (c.present && !CreateDirectoryW(folder.c_str(), nullptr)) {
            // Wine under a Linux locale without UTF-8 file names makes no such folder.
            GTEST_SKIP() << "this file system takes no such name";
        }
        const std::string gbk = GbkFolderPath(folder);
        if (c.keepsItsName) {
            EXPECT_EQ(ToWide(gbk), folder);
        } else if (c.present) {
            ASSERT_FALSE(gbk.empty());
            EXPECT_NE(ToWide(gbk), folder);
            EXPECT_EQ(GbkFolderPath(ToWide(gbk)), gbk);
            // The text leads to the very folder: a file made through it is there by the system's name.
            ASSERT_TRUE(WriteFileBytes(gbk + "\\probe.txt", "x"));
            EXPECT_NE(GetFileAttributesW((folder + L"\\probe.txt").c_str()), INVALID_FILE_ATTRIBUTES);
        } else {
            EXPECT_EQ(gbk, "");
        }
    }
}

} // namespace
} // namespace zc
