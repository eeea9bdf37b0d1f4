// Packages exported by the maker and opened again for editing: every box
// comes back, locked packages only with the ID their locks need.
#include "rulesmaker/package_opening.h"

#include "platform/file_system.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

class SilentMessages : public MakerMessages {
  public:
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

RuleFields Rule(const std::string& encryptionId, const std::string& obfuscationId) {
    RuleFields rule;
    rule.name = "Reopened";
    rule.author = "作者";
    rule.version = "1.5";
    rule.programName = "程序";
    rule.processName = "app.exe";
    rule.encryptionId = encryptionId;
    rule.obfuscationId = obfuscationId;
    rule.script = "ECHO 你好\r\nRMF C:\\Temp\\a.tmp";
    return rule;
}

class PackageOpeningTest : public ::testing::Test {
  protected:
    std::string Exported(const RuleFields& rule) {
        SilentMessages messages;
        EXPECT_TRUE(ExportPackage(rule, program_.Path(), work_.Path(), messages));
        return ReadFileBytes(program_ / rule.name + ".zcp");
    }
    testing::TempFolder program_;
    testing::TempFolder work_;
};

TEST_F(PackageOpeningTest, EachLockAsksForItsIdAndGivesEveryBoxBack) {
    const struct {
        const char* encryptionId;
        const char* obfuscationId;
        NeededId needed;
        const char* wrongId;
        const char* rightId;
    } cases[] = {
        {"", "", NeededId::kNone, "", ""},
        {"k3y", "", NeededId::kEncryptionId, "wrong", "k3y"},
        {"k3y", "h1de", NeededId::kObfuscationId, "k3y", "h1de"},
        // Without an encryption ID nothing proves an obfuscation ID right: it is taken as typed.
        {"", "h1de", NeededId::kObfuscationId, nullptr, "h1de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encryptionId) + "/" + c.obfuscationId);
        const RuleFields rule = Rule(c.encryptionId, c.obfuscationId);
        OpenedPackage package;
        ASSERT_TRUE(OpenPackage(Exported(rule), package));
        EXPECT_EQ(package.needed, c.needed);
        EXPECT_EQ(package.fields.name, rule.name);
        EXPECT_EQ(package.fields.author, rule.author);
        EXPECT_EQ(package.fields.version, rule.version);
        EXPECT_EQ(package.fields.specVer, ""); // written as "0" for the empty box
        EXPECT_EQ(package.fields.programName, rule.programName);
        EXPECT_EQ(package.fields.processName, rule.processName);
        if (c.needed != NeededId::kNone) {
            EXPECT_EQ(package.fields.script, "");
            if (c.wrongId != nullptr) {
                EXPECT_FALSE(UnlockPackage(package, c.wrongId));
                EXPECT_EQ(package.fields.script, "");
            }
            ASSERT_TRUE(UnlockPackage(package, c.rightId));
        }
        EXPECT_EQ(package.fields.script, rule.script);
        EXPECT_EQ(package.fields.encryptionId, rule.encryptionId);
        EXPECT_EQ(package.fields.obfuscationId, rule.obfuscationId);
    }
}

TEST_F(PackageOpeningTest, WhatIsNoPackageIsRefused) {
    const std::string package = Exported(Rule("", ""));
    OpenedPackage opened;
    for (const std::string& bytes : {std::string(), std::string("not a package"), package.substr(0, 40)}) {
        EXPECT_FALSE(OpenPackage(bytes, opened)) << bytes.size();
    }
}

} // namespace
} // namespace zc
