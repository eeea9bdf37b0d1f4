// Packages exported by the maker and opened again for editing: every box
// comes back, locked packages only with the ID their locks need.
#include "rulesmaker/package_opening.h"

#include "common/rule_package.h"
#include "platform/file_system.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

class SilentMessages : public MakerMessages {
  public:
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// Gives the author and program name non-ASCII text and the script a CRLF break and a backslash
// path, so the round trip also checks that such text comes back byte for byte; specVer is left
// empty.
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
    // Exports into program_ with work_ as the working folder and returns the bytes of "<name>.zcp"
    // from program_. EXPECT rather than ASSERT lets a failed export still return and show up in
    // the checks that follow.
    std::string Exported(const RuleFields& rule) {
        SilentMessages messages;
        EXPECT_TRUE(ExportPackage(rule, program_.Path(), work_.Path(), messages));
        return ReadFileBytes(program_ / rule.name + ".zcp");
    }
    testing::TempFolder program_;
    testing::TempFolder work_;
};

TEST_F(PackageOpeningTest, EachLockAsksForItsIdAndGivesEveryBoxBack) {
    // The rows are no ID, then the encryption ID only, then both IDs. In the last row the wrong ID
    // is "k3y", the right encryption ID, which shows that it does not open the second lock.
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
    };
    for (const auto& c : cases) {
        // Labels failures with both IDs, for example "k3y/h1de", or "/" for the plain row.
        SCOPED_TRACE(std::string(c.encryptionId) + "/" + c.obfuscationId);
        const RuleFields rule = Rule(c.encryptionId, c.obfuscationId);
        // The header fields come back at once, whatever lock the package has; only the script and
        // the IDs wait for UnlockPackage.
        OpenedPackage package;
        ASSERT_TRUE(OpenPackage(Exported(rule), package));
        EXPECT_EQ(package.needed, c.needed);
        EXPECT_EQ(package.fields.name, rule.name);
        EXPECT_EQ(package.fields.author, rule.author);
        EXPECT_EQ(package.fields.version, rule.version);
        EXPECT_EQ(package.fields.specVer, ""); // written as "0" for the empty box
        EXPECT_EQ(package.fields.programName, rule.programName);
        EXPECT_EQ(package.fields.processName, rule.processName);
        // A locked package holds back its script until the right ID is given, and a refused ID
        // must leave it empty, not half filled.
        if (c.needed != NeededId::kNone) {
            EXPECT_EQ(package.fields.script, "");
            if (c.wrongId != nullptr) {
                EXPECT_FALSE(UnlockPackage(package, c.wrongId));
                EXPECT_EQ(package.fields.script, "");
            }
            ASSERT_TRUE(UnlockPackage(package, c.rightId));
        }
        // Plain packages reach this line without UnlockPackage, so it checks that they give back
        // the script and both ID boxes directly.
        EXPECT_EQ(package.fields.script, rule.script);
        EXPECT_EQ(package.fields.encryptionId, rule.encryptionId);
        EXPECT_EQ(package.fields.obfuscationId, rule.obfuscationId);
    }
}

// Without an encryption ID the package holds nothing that proves an
// obfuscation ID right: it opens without asking for one, says so, and leaves
// both ID boxes empty rather than filling in a guess.
TEST_F(PackageOpeningTest, AnObfuscationIdWithoutAnEncryptionIdCannotBeRestored) {
    const RuleFields rule = Rule("", "h1de");
    OpenedPackage package;
    ASSERT_TRUE(OpenPackage(Exported(rule), package));
    EXPECT_EQ(package.needed, NeededId::kNone);
    EXPECT_TRUE(package.obfuscationIdUnknown);
    EXPECT_EQ(package.fields.script, rule.script);
    EXPECT_EQ(package.fields.encryptionId, "");
    EXPECT_EQ(package.fields.obfuscationId, "");

    // Shows that the flag comes only from a second ID without an encryption ID, not from every
    // package without an encryption ID.
    OpenedPackage plain;
    ASSERT_TRUE(OpenPackage(Exported(Rule("", "")), plain));
    EXPECT_FALSE(plain.obfuscationIdUnknown);
}

// Check.zcc is read as the import reads it: as text up to its first zero byte.
TEST_F(PackageOpeningTest, CheckMemberIsReadAsTheImportReadsIt) {
    // Splits a real package into its members, so only the Check member changes between the rounds
    // below.
    std::vector<ArchiveMember> members;
    ASSERT_TRUE(UnsealPackage(Exported(Rule("", "")), members));
    // The first value needs the (pointer, 7) constructor: a plain literal would stop at the first
    // zero byte. "True" followed by zeros opens. "True\r\n" is refused, because all the text
    // before the first zero must match.
    for (const auto& [check, opens] : {std::pair<std::string, bool>{std::string("True\0\0\0", 7), true},
                                       {"True\r\n", false},
                                       {"False", false}}) {
        // members is shared across the rounds, and each round overwrites the Check member, so no
        // earlier value carries over.
        for (ArchiveMember& member : members) {
            if (member.name == kCheckMember) {
                member.bytes = check;
            }
        }
        OpenedPackage opened;
        EXPECT_EQ(OpenPackage(SealPackage(members), opened), opens) << check;
    }
}

TEST_F(PackageOpeningTest, WhatIsNoPackageIsRefused) {
    const std::string package = Exported(Rule("", ""));
    OpenedPackage opened;
    // Covers empty input, arbitrary text and the first 40 bytes of a real package. The size is
    // printed so that a failure shows which one was accepted.
    for (const std::string& bytes : {std::string(), std::string("not a package"), package.substr(0, 40)}) {
        EXPECT_FALSE(OpenPackage(bytes, opened)) << bytes.size();
    }
}

} // namespace
} // namespace zc
