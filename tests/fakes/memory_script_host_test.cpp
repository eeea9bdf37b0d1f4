/*
 * A test of the in-memory script host. It checks that variables and registry texts are found under
 * keys whose ASCII case is ignored, and that the user name, security level and files are the ones
 * set on the host's fields. It also checks that a file deleted through `files` is recorded as one
 * removal.
 */
#include "tests/fakes/memory_script_host.h"

#include <gtest/gtest.h>

namespace zc::testing {
namespace {

TEST(MemoryScriptHostTest, VariablesCompareWithoutAsciiCase) {
    MemoryScriptHost host;
    host.StoreVariable("Rule", "Path", "C:\\x");
    // The stored value names its second byte a trail byte, so this rule name is stored as a
    // two-byte character rather than as two separate letters.
    host.StoreVariable("\xB0\x61", "v", "lower trail byte");

    EXPECT_EQ(host.ReadVariable("RULE", "path"), "C:\\x");
    EXPECT_EQ(host.ReadVariable("Other", "Path"), "");
    EXPECT_EQ(host.ReadVariable("Rule", "Never"), "");
    EXPECT_EQ(host.ReadVariable("\xB0\x61", "V"), "lower trail byte");
    // Only the variable name "V" folds to "v"; the trail byte 0x61 is not folded to 0x41, so this
    // read misses.
    EXPECT_EQ(host.ReadVariable("\xB0\x41", "v"), "");

    // The same folded keys point at one slot, so this second store replaces the first value.
    host.StoreVariable("rule", "PATH", "D:\\y");
    EXPECT_EQ(host.ReadVariable("Rule", "Path"), "D:\\y");
}

TEST(MemoryScriptHostTest, RegistryTextsAreFoundByHiveKeyAndValue) {
    MemoryScriptHost host;
    host.SetRegistryText(RegistryHive::CurrentUser, "Software\\App", "Dir", "C:\\App");
    // An empty value name is a key of its own, beside "Dir" under the same key path.
    host.SetRegistryText(RegistryHive::CurrentUser, "Software\\App", "", "default");

    EXPECT_EQ(host.ReadRegistryText(RegistryHive::CurrentUser, "SOFTWARE\\app", "dir"), "C:\\App");
    EXPECT_EQ(host.ReadRegistryText(RegistryHive::CurrentUser, "Software\\App", ""), "default");
    EXPECT_EQ(host.ReadRegistryText(RegistryHive::LocalMachine, "Software\\App", "Dir"), "");
    // Lookup is exact on the whole folded key path, so a subkey inherits nothing from its parent.
    EXPECT_EQ(host.ReadRegistryText(RegistryHive::CurrentUser, "Software\\App\\Sub", "Dir"), "");
}

TEST(MemoryScriptHostTest, FilesUserAndLevelAreTheOnesSet) {
    MemoryScriptHost host;
    host.userName = "\xD5\xC5\xC8\xFD";
    host.securityLevel = 3;
    ASSERT_TRUE(host.files.AddFile("C:\\a.txt"));

    EXPECT_EQ(host.UserName(), "\xD5\xC5\xC8\xFD");
    EXPECT_EQ(host.SecurityLevel(), 3);
    EXPECT_TRUE(host.files.DeleteOneFile("C:\\a.txt"));
    // A single successful delete is expected to leave exactly one removal record.
    EXPECT_EQ(host.files.Removals().size(), 1u);
}

} // namespace
} // namespace zc::testing
