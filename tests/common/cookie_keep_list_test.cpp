// The cookie keep list as stored, its edits, and the import of the
// "CookiesToSave=" lists other cleaners export.
#include "common/cookie_keep_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using Sites = std::vector<std::string>;

// Blank, whitespace-only and invalid lines are dropped, and a byte order mark is skipped. Every
// spelling of google.com, including a leading dot, an https address and mixed case, collapses to
// one entry. Sites keep the order they were first seen in, not sorted.
TEST(CookieKeepList, ReadsOneNormalisedSiteALineOnce) {
    const struct {
        std::string text;
        Sites sites;
    } cases[] = {
        {"", {}},
        {"google.com", {"google.com"}},
        {"google.com\r\nqq.com\r\n", {"google.com", "qq.com"}},
        {"\xEF\xBB\xBFgoogle.com\nqq.com", {"google.com", "qq.com"}},
        {"Google.com\n.google.com\nhttps://www.google.com/\n", {"google.com"}},
        {"\n  \nbad site\nqq.com\n\n", {"qq.com"}},
        {"b.com\na.com\n", {"b.com", "a.com"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCookieKeepList(c.text), c.sites) << c.text;
    }
}

// Each site is followed by CRLF, the last one too. The output parses back to the same list.
TEST(CookieKeepList, WritesWhatItReadsBack) {
    const Sites sites = {"google.com", "\xE4\xBE\x8B\xE5\xAD\x90.cn", "qq.com"};
    const std::string text = SerialiseCookieKeepList(sites);
    EXPECT_EQ(text, "google.com\r\n\xE4\xBE\x8B\xE5\xAD\x90.cn\r\nqq.com\r\n");
    EXPECT_EQ(ParseCookieKeepList(text), sites);
    EXPECT_EQ(SerialiseCookieKeepList({}), "");
}

// AddKeptSite returns true only when it appends. Its out parameter gets the normalised site, or an
// empty string when the text names no site.
TEST(CookieKeepList, AddsANewSiteAndRemovesAKeptOne) {
    Sites sites = {"google.com"};
    std::string site;
    EXPECT_TRUE(AddKeptSite(sites, "https://www.QQ.com/", site));
    EXPECT_EQ(site, "qq.com");
    EXPECT_FALSE(AddKeptSite(sites, ".google.com", site));
    EXPECT_EQ(site, "google.com");
    EXPECT_FALSE(AddKeptSite(sites, "not a site", site));
    EXPECT_EQ(site, "");
    EXPECT_EQ(sites, (Sites{"google.com", "qq.com"}));

    // Removal matches the normalised site exactly: a host below a kept site removes nothing, and
    // neither does empty text.
    EXPECT_FALSE(RemoveKeptSite(sites, "mail.google.com"));
    EXPECT_FALSE(RemoveKeptSite(sites, ""));
    EXPECT_TRUE(RemoveKeptSite(sites, "WWW.Google.com"));
    EXPECT_EQ(sites, (Sites{"qq.com"}));
}

// Both the key and the spacing around "=" and "|" are matched loosely. Asterisks around an entry
// are stripped, and empty entries and repeats are dropped. Numbered keys such as CookiesToSave1
// are read in every section. Near-miss keys, a key with no "=", and lines commented out with ";"
// add nothing.
TEST(ImportCookiesToSave, ReadsEveryKeyOfTheExportedForm) {
    const struct {
        std::string text;
        Sites sites;
    } cases[] = {
        {"[Options]\r\nCookiesToSave=*google.com*|mail.qq.com|*.bing.com\r\n",
         {"google.com", "mail.qq.com", "bing.com"}},
        {"cookiestosave = google.com | |google.com\n", {"google.com"}},
        {"[A]\nCookiesToSave=a.com\n[B]\nCookiesToSave1=b.com|*c.com*\nCookiesToSave2=a.com\n",
         {"a.com", "b.com", "c.com"}},
        {"CookiesToSaveX=a.com\nMyCookiesToSave=b.com\nCookiesToSave\n;CookiesToSave=c.com\n", {}},
        {"CookiesToSave=https://www.example.org/login|bad site|*\n", {"example.org"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImportCookiesToSave(c.text), c.sites) << c.text;
    }
}

// Builds the same text as UTF-16 with a little-endian and a big-endian byte order mark, so both
// byte orders are read to the same two sites.
TEST(ImportCookiesToSave, ReadsFilesWrittenInUtf16) {
    const std::u16string text = u"[Options]\r\nCookiesToSave=*google.com*|qq.com\r\n";
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    for (const char16_t c : text) {
        // Little-endian puts the low byte of each code unit first, and big-endian puts the high
        // byte first.
        little += static_cast<char>(c & 0xFF);
        little += static_cast<char>(c >> 8);
        big += static_cast<char>(c >> 8);
        big += static_cast<char>(c & 0xFF);
    }
    EXPECT_EQ(ImportCookiesToSave(little), (Sites{"google.com", "qq.com"}));
    EXPECT_EQ(ImportCookiesToSave(big), (Sites{"google.com", "qq.com"}));
}

} // namespace
} // namespace zc
