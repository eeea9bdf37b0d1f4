// Kept sites: how a written site is read, which cookie hosts it keeps, the
// site a host is listed under, and the hosts of per-site storage folders.
#include "common/site_matcher.h"
#include "common/site_name.h"
#include "common/storage_folder_host.h"
#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zc {
namespace {

TEST(NormaliseSite, ReadsWhatUsersWriteAndRefusesWhatNamesNoHost) {
    const struct {
        const char* text;
        const char* site;
    } cases[] = {
        {"google.com", "google.com"},
        {"  Google.COM \r\n", "google.com"},
        {".google.com", "google.com"},
        {"*.google.com", "google.com"},
        {"*google.com", "google.com"},
        {"https://mail.google.com/mail/u/0?x=1#y", "mail.google.com"},
        {"http://user:pw@example.org:8080/", "example.org"},
        {"google.com.", "google.com"},
        {"www.google.com", "google.com"},
        {"WWW.qq.com", "qq.com"},
        {"www.com", "www.com"}, // nothing would be left of the site
        {"www.www.qq.com", "qq.com"},
        {"www.www.com", "www.com"},
        {"wwwx.com", "wwwx.com"},
        {"www2.example.com", "www2.example.com"},
        {"sub.www.example.com", "sub.www.example.com"},
        {"localhost", "localhost"},
        {"192.168.1.1:8080", "192.168.1.1"},
        {"my_host.example.net", "my_host.example.net"},
        {"\xE4\xBE\x8B\xE5\xAD\x90.\xE4\xB8\xAD\xE5\x9B\xBD",
         "\xE4\xBE\x8B\xE5\xAD\x90.\xE4\xB8\xAD\xE5\x9B\xBD"},
        {"mail.google.com/path://x", "mail.google.com"},
        {"", ""},
        {"   ", ""},
        {"*", ""},
        {".", ""},
        {"https://", ""},
        {"a..b", ""},
        {"goo gle.com", ""},
        {"google.com;evil.net", ""},
        {"*google*.com", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseSite(c.text), c.site) << c.text;
    }
}

TEST(SiteMatcher, KeepsTheSiteAndEveryHostBelowItOnly) {
    const SiteMatcher matcher({"google.com", "QQ.com", "www.example.org", "not a site"});
    const struct {
        const char* host;
        bool kept;
    } cases[] = {
        {"google.com", true},
        {".google.com", true},
        {"mail.google.com", true},
        {".mail.google.com", true},
        {"a.b.c.google.com", true},
        {"GOOGLE.COM", true},
        {".Mail.Google.Com", true},
        {"google.com.", true},
        {"notgoogle.com", false},
        {".notgoogle.com", false},
        {"google.com.evil.net", false},
        {"google.co", false},
        {"oogle.com", false},
        {"com", false},
        {".com", false},
        {"", false},
        {".", false},
        {"qq.com", true},
        {"mail.qq.com", true},
        {"example.org", true}, // "www.example.org" keeps the site it belongs to
        {"www.example.org", true},
        {"example.org.cn", false},
        {"not a site", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matcher.Keeps(c.host), c.kept) << c.host;
    }
}

// Keeps("b") is false although "a..b" ends in b. A refused site is never stored, so a matcher
// built only from refusals is as empty as one built from nothing.
TEST(SiteMatcher, KeepsNothingWithoutSites) {
    const SiteMatcher none({});
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.Keeps("google.com"));
    const SiteMatcher refusedOnly({"", "a..b"});
    EXPECT_TRUE(refusedOnly.IsEmpty());
    EXPECT_FALSE(refusedOnly.Keeps("b"));
}

// The rows expect one label above a public suffix, and a suffix may have several labels (com.cn,
// co.uk) or be a hosted domain like github.io. So user.github.io is its own site, and a bare
// com.cn stays as it is. Localhost, an IPv4 address, a bracketed IPv6 address and the empty host
// come back unchanged.
TEST(SiteOfHost, GroupsHostsUnderTheirRegisteredName) {
    const struct {
        const char* host;
        const char* site;
    } cases[] = {
        {"google.com", "google.com"},
        {".google.com", "google.com"},
        {"mail.google.com", "google.com"},
        {".a.b.mail.Google.com", "google.com"},
        {"www.sina.com.cn", "sina.com.cn"},
        {".sina.com.cn", "sina.com.cn"},
        {"com.cn", "com.cn"},
        {"bbc.co.uk", "bbc.co.uk"},
        {"news.bbc.co.uk", "bbc.co.uk"},
        {"user.github.io", "user.github.io"},
        {"localhost", "localhost"},
        {"192.168.1.10", "192.168.1.10"},
        {"[::1]", "[::1]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SiteOfHost(c.host), c.site) << c.host;
    }
}

// Folder names join scheme and host with "+++", mark a port with "+" and start attributes with
// "^". The host comes back lowercased, without port or attributes. A "+" not followed by a port
// stays, so my+host is kept whole. An extension or file scheme, an empty host, only two plus
// signs, or no separator at all give nullopt.
TEST(StorageFolderHost, ReadsFirefoxFolderNames) {
    const struct {
        const char* name;
        std::optional<std::string> host;
    } cases[] = {
        {"https+++mail.google.com", "mail.google.com"},
        {"http+++localhost+8080", "localhost"},
        {"https+++a.com^userContextId=1", "a.com"},
        {"https+++A.Com+443^privateBrowsingId=1", "a.com"},
        {"https+++my+host", "my+host"},
        {"moz-extension+++0b1c^userContextId=4294967295", std::nullopt},
        {"file++++C++Users+a.html", std::nullopt},
        {"https+++", std::nullopt},
        {"https++mail.google.com", std::nullopt},
        {"chrome", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostOfFirefoxStorageFolder(c.name), c.host) << c.name;
    }
}

// Names join scheme, host and port with underscores and may end in .indexeddb.leveldb or
// .indexeddb.blob. A host may hold an underscore itself, as my_host.example.com does, so the host
// runs from the first to the last underscore. A missing or non-numeric port, an empty host or a
// non-web scheme give nullopt.
TEST(StorageFolderHost, ReadsChromiumIndexedDbNames) {
    const struct {
        const char* name;
        std::optional<std::string> host;
    } cases[] = {
        {"https_mail.google.com_0.indexeddb.leveldb", "mail.google.com"},
        {"https_mail.google.com_0.indexeddb.blob", "mail.google.com"},
        {"http_localhost_8080.indexeddb.leveldb", "localhost"},
        {"https_my_host.example.com_0.indexeddb.leveldb", "my_host.example.com"},
        {"https_www.Example.com_443", "www.example.com"},
        {"chrome-extension_abcdef_0.indexeddb.leveldb", std::nullopt},
        {"file__0.indexeddb.leveldb", std::nullopt},
        {"https__0.indexeddb.leveldb", std::nullopt},
        {"https_example.com.indexeddb.leveldb", std::nullopt},
        {"https_example.com_x.indexeddb.leveldb", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostOfChromiumStorageFolder(c.name), c.host) << c.name;
    }
}

// A path maps to the host of the storage folder it lies in, at any depth. That folder is an
// underscore-style name directly under IndexedDB (any case, also behind \\\\?\\) or a plus-style
// name under storage\\default. Such names under storage\\permanent, under a bare default folder or
// under Cache give nullopt. Extension folders, the IndexedDB folder itself and the empty path also
// give nullopt.
TEST(StorageFolderHost, FindsTheStorageFolderAPathLiesIn) {
    const struct {
        const char16_t* path;
        std::optional<std::string> host;
    } cases[] = {
        {u"\\\\?\\C:\\U\\Default\\IndexedDB\\https_mail.google.com_0.indexeddb.leveldb\\000003.log",
         "mail.google.com"},
        {u"C:\\U\\Default\\indexeddb\\https_a.com_0.indexeddb.blob\\1\\00\\5", "a.com"},
        {u"C:\\P\\x.default\\storage\\default\\https+++mail.google.com\\ls\\data.sqlite", "mail.google.com"},
        {u"C:\\P\\x.default\\Storage\\Default\\http+++localhost+8080\\idb\\1.sqlite", "localhost"},
        {u"C:\\P\\x.default\\storage\\permanent\\https+++a.com\\ls\\data.sqlite", std::nullopt},
        {u"C:\\P\\x.default\\default\\https+++a.com\\data", std::nullopt},
        {u"C:\\U\\Default\\IndexedDB\\chrome-extension_abc_0.indexeddb.leveldb\\x", std::nullopt},
        {u"C:\\U\\Default\\Cache\\https_a.com_0.indexeddb.leveldb", std::nullopt},
        {u"C:\\U\\Default\\IndexedDB", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostOfStorageAt(c.path), c.host) << Utf16ToUtf8(c.path);
    }
}

// The host read from a folder name goes to Keeps, so storage of a kept site's subdomains is kept
// and a look-alike name is not. The dereferences assume each of these names yields a host.
TEST(StorageFolderHost, FoldersOfAKeptSiteAreKept) {
    const SiteMatcher kept({"google.com"});
    EXPECT_TRUE(kept.Keeps(*HostOfFirefoxStorageFolder("https+++mail.google.com")));
    EXPECT_TRUE(kept.Keeps(*HostOfChromiumStorageFolder("https_docs.google.com_0.indexeddb.leveldb")));
    EXPECT_FALSE(kept.Keeps(*HostOfChromiumStorageFolder("https_notgoogle.com_0.indexeddb.leveldb")));
}

} // namespace
} // namespace zc
