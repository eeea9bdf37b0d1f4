// Both program files as Explorer shows them: an icon with images from 16 to
// 256 pixels and version information.
#include "tests/support/program_resources.h"
#include "tests/support/window_driver.h"
#include "version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

TEST(ProgramFiles, CarryTheirIconAndVersionInformation) {
    const struct {
        const char* exe;
        const char* description;
    } programs[] = {{ZC_CLEANER_EXE, "Zephon Cleaner"}, {ZC_RULESMAKER_EXE, "ZC-RulesMaker"}};
    for (const auto& program : programs) {
        const std::string path = testing::WindowsPathOfUnixPath(program.exe);
        EXPECT_EQ(testing::IconWidths(path), (std::vector<int>{16, 32, 48, 256})) << program.exe;
        EXPECT_EQ(testing::VersionText(path, "FileDescription"), program.description);
        EXPECT_EQ(testing::VersionText(path, "ProductName"), "Zephon Cleaner");
        EXPECT_EQ(testing::VersionText(path, "FileVersion"), ZC_VERSION_TEXT);
        EXPECT_EQ(testing::VersionText(path, "ProductVersion"), ZC_VERSION_TEXT);
    }
}

} // namespace
} // namespace zc
