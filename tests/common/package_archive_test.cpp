/*
 * Tests the zip layer beneath rule packages and the package helpers built on it. BuildZipArchive
 * output is checked both by reading it back and by decoding its little-endian header fields
 * directly with Read16 and Read32. ReadZipArchive is fed damaged archives, unsafe names and
 * archives over the size and member-count limits. On every refusal its output vector must be left
 * empty, and on success it replaces whatever the vector held. Sealing wraps the built archive
 * under kPackageKey, and unsealing undoes that.
 */
#include "common/package_archive.h"

#include "common/rule_package.h"
#include "common/seal.h"
#include "tests/common/zip_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zc {
namespace {

using testing::StoredMember;
using testing::StoredZipArchive;

// Assembles a little-endian value by shifting from the highest byte down. For example, the bytes
// 50 4b 05 06 give 0x06054b50.
std::uint32_t Read32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

std::uint32_t Read16(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) | (static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// Covers a text member with a non-ASCII value, zero and 0xFF bytes, an empty member, a non-ASCII
// name and a 70000-byte binary member.
std::vector<ArchiveMember> SampleMembers() {
    std::string binary;
    for (int i = 0; i < 70000; ++i) {
        binary += static_cast<char>((i * 7919) % 251);
    }
    return {{"Member.zcc", "[Basic]\r\nName=\xb9\xe6\xd4\xf2\r\n"},
            {"Main.zcc", std::string("\0\x01\xff\0", 4)},
            {"Edit.zcc", ""},
            {"\xb9\xe6\xd4\xf2.bin", binary}};
}

// The ASSERT on size stops the loop before it could index past the shorter vector.
void ExpectSameMembers(const std::vector<ArchiveMember>& actual, const std::vector<ArchiveMember>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].bytes, expected[i].bytes) << expected[i].name;
    }
}

TEST(PackageArchiveTest, BuiltArchiveReadsBackInOrder) {
    // The stale member shows that a successful read discards the vector's earlier contents.
    std::vector<ArchiveMember> members{{"stale", "left from an earlier call"}};
    ASSERT_TRUE(ReadZipArchive(BuildZipArchive(SampleMembers()), members));
    ExpectSameMembers(members, SampleMembers());
}

TEST(PackageArchiveTest, BuiltArchiveDeflatesAtLevelEightWithoutFoldersOrComment) {
    const std::string zip = BuildZipArchive(SampleMembers());
    // End of central directory record: no comment, so it is the last 22 bytes.
    const std::size_t end = zip.size() - 22;
    ASSERT_EQ(Read32(zip, end), 0x06054b50u);
    EXPECT_EQ(Read16(zip, end + 20), 0u);
    ASSERT_EQ(Read16(zip, end + 10), SampleMembers().size());
    std::size_t entry = Read32(zip, end + 16);
    for (const ArchiveMember& member : SampleMembers()) {
        ASSERT_EQ(Read32(zip, entry), 0x02014b50u);
        EXPECT_EQ(Read16(zip, entry + 10), 8u) << "deflate";
        EXPECT_EQ(Read16(zip, entry + 8) & 6u, 2u) << "level 8 or 9 marks maximum compression";
        const std::uint32_t nameLength = Read16(zip, entry + 28);
        EXPECT_EQ(zip.substr(entry + 46, nameLength), member.name);
        // Steps past the fixed 46 bytes plus the name, the extra field and the comment to reach
        // the next central header.
        entry += 46 + nameLength + Read16(zip, entry + 30) + Read16(zip, entry + 32);
    }
}

TEST(PackageArchiveTest, ReadsStoredMembersAndFolderEntries) {
    std::vector<ArchiveMember> members;
    ASSERT_TRUE(ReadZipArchive(StoredZipArchive({{"Check.zcc", "True"}, {"sub/", ""}, {"sub/a.txt", "abc"}}),
                               members));
    ExpectSameMembers(members, {{"Check.zcc", "True"}, {"sub/", ""}, {"sub/a.txt", "abc"}});
}

// One bad name fails the whole archive, and IsSafeMemberName agrees on each. Refused names include
// parent references, absolute or drive paths, backslashes, empty or "." segments, device names
// with or without an extension, a trailing dot or space, '?', control bytes and a lone lead byte.
// Among the accepted names, 0x5C after 0xB1 is a trail byte and not a separator.
TEST(PackageArchiveTest, RefusesUnsafeMemberNames) {
    const char* const kUnsafe[] = {
        "../evil.txt", "sub/../../evil.txt",
        "/abs.txt",    "C:/evil.txt",
        "C:evil.txt",  "sub\\evil.txt",
        "..\\evil",    "",
        "/",           "sub//a.txt",
        "sub//",       "./a.txt",
        "CON",         "sub/nul.txt",
        "COM1",        "a.txt.",
        "a.txt ",      "a?b",
        "a\x01",       "\xb9",
    };
    for (const char* name : kUnsafe) {
        std::vector<ArchiveMember> members{{"stale", ""}};
        EXPECT_FALSE(ReadZipArchive(StoredZipArchive({{"Check.zcc", "True"}, {name, "x"}}), members)) << name;
        EXPECT_TRUE(members.empty()) << name;
        EXPECT_FALSE(IsSafeMemberName(name)) << name;
    }
    for (const char* name : {"Check.zcc", "sub/a.txt", "sub/", "a b/c.d", "\xb9\xe6\xd4\xf2/\xb1\x5c.txt"}) {
        EXPECT_TRUE(IsSafeMemberName(name)) << name;
    }
}

// The limit covers the unpacked bytes of all members together and is inclusive: 600 + 400 = 1000
// passes at 1000 and fails at 999. Stored members are held to it too.
TEST(PackageArchiveTest, RefusesMembersThatUnpackBeyondTheLimit) {
    const std::vector<ArchiveMember> members{{"a", std::string(600, 'a')}, {"b", std::string(400, 'b')}};
    std::vector<ArchiveMember> read;
    EXPECT_TRUE(ReadZipArchive(BuildZipArchive(members), read, 1000));
    EXPECT_FALSE(ReadZipArchive(BuildZipArchive(members), read, 999));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(ReadZipArchive(
        StoredZipArchive({{"a", std::string(600, 'a')}, {"b", std::string(400, 'b')}}), read, 999));
}

// 32 << 20 is 32 MiB, so two such members total exactly 64 MiB and pass, while one more byte
// fails.
TEST(PackageArchiveTest, DefaultLimitIsSixtyFourMebibytesInAll) {
    const std::string half(32u << 20, '\0');
    std::vector<ArchiveMember> read;
    EXPECT_TRUE(ReadZipArchive(BuildZipArchive({{"a", half}, {"b", half}}), read));
    EXPECT_FALSE(ReadZipArchive(BuildZipArchive({{"a", half}, {"b", half}, {"c", "x"}}), read));
    EXPECT_TRUE(read.empty());
}

// Exactly kMaxArchiveMembers members are accepted, and one more is refused with the output
// cleared.
TEST(PackageArchiveTest, RefusesArchivesWithMoreMembersThanTheLimit) {
    std::vector<ArchiveMember> many;
    for (std::size_t i = 0; i < kMaxArchiveMembers; ++i) {
        many.push_back({"m" + std::to_string(i), "x"});
    }
    std::vector<ArchiveMember> members;
    ASSERT_TRUE(ReadZipArchive(BuildZipArchive(many), members));
    EXPECT_EQ(members.size(), kMaxArchiveMembers);
    many.push_back({"one-more", ""});
    EXPECT_FALSE(ReadZipArchive(BuildZipArchive(many), members));
    EXPECT_TRUE(members.empty());
}

TEST(PackageArchiveTest, RefusesDamagedArchives) {
    const std::string zip = BuildZipArchive(SampleMembers());
    std::string flipped = zip;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x55); // inside the first member's deflated data
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The third StoredMember field declares a size. Declaring it smaller or larger than the real
    // data must both be refused.
    const Case cases[] = {
        {"empty", ""},
        {"not a zip", "this is not an archive at all, just text"},
        {"cut in half", zip.substr(0, zip.size() / 2)},
        {"without the end record", zip.substr(0, zip.size() - 22)},
        {"changed data", flipped},
        {"declared size too small", StoredZipArchive({{"a", "abcdef", 3}})},
        {"declared size too large", StoredZipArchive({{"a", "abcdef", 60}})},
    };
    for (const Case& c : cases) {
        std::vector<ArchiveMember> members{{"stale", ""}};
        EXPECT_FALSE(ReadZipArchive(c.bytes, members)) << c.what;
        EXPECT_TRUE(members.empty()) << c.what;
    }
}

// A name is refused when it holds "&&" anywhere or ends in '&'. A single '&' at the start or
// between other characters is allowed.
TEST(RulePackageTest, NamesFitTheRegistrationLineUnlessTheyHoldDoubleAmpersandsOrEndInOne) {
    for (const char* name : {"Chrome", "&lead", "a&b", "##", "&\xd6\xd0"}) {
        EXPECT_TRUE(FitsRegistrationLine(name)) << name;
    }
    for (const char* name : {"a&&b", "&&", "tail&", "&&lead", "a&&&"}) {
        EXPECT_FALSE(FitsRegistrationLine(name)) << name;
    }
}

// Check.zcc is read as text, up to its first zero byte, wherever a package is opened.
TEST(RulePackageTest, CheckMemberPassesWhenItsTextIsTheMarker) {
    // The text up to the first zero byte must equal "True" exactly, with case and length matched:
    // no lowercase, no trailing space or CRLF, and no leading zero byte.
    const struct {
        std::string bytes;
        bool passes;
    } cases[] = {
        {"True", true},
        {std::string("True\0", 5), true},
        {std::string("True\0junk", 9), true},
        {"", false},
        {"Tru", false},
        {"true", false},
        {"True ", false},
        {"True\r\n", false},
        {std::string("\0True", 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PassesPackageCheck(c.bytes), c.passes) << c.bytes.size() << " bytes: " << c.bytes;
    }
}

// The sealed form must equal SealBytes of the built archive under kPackageKey. A package sealed
// under another key, cut short by 8 bytes or empty fails to unseal and leaves the output empty.
TEST(RulePackageTest, SealedPackageUnsealsOnlyUnderThePackageKey) {
    const std::string package = SealPackage(SampleMembers());
    EXPECT_EQ(package, SealBytes(BuildZipArchive(SampleMembers()), kPackageKey));
    std::vector<ArchiveMember> members;
    ASSERT_TRUE(UnsealPackage(package, members));
    ExpectSameMembers(members, SampleMembers());

    const std::string otherKey = SealBytes(BuildZipArchive(SampleMembers()), kSettingsKey);
    for (const std::string& bad : {otherKey, package.substr(0, package.size() - 8), std::string()}) {
        EXPECT_FALSE(UnsealPackage(bad, members));
        EXPECT_TRUE(members.empty());
    }
}

} // namespace
} // namespace zc
