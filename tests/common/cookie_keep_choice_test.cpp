// The sites the window "Cookie 保留列表" offers to keep, its search, and the
// kept list as sites move to it and back.
#include "common/cookie_keep_choice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

using Sites = std::vector<std::string>;
using Counted = std::vector<std::pair<std::string, std::int64_t>>;

// The sites found in the browsers, in name order, with their row counts. The tests check offers
// against these counts.
const std::vector<CookieSite> kPresent = {
    {"bing.com", 1}, {"google.com", 4}, {"qq.com", 2}, {"sina.com.cn", 5}};

// Turns sites into pairs, so EXPECT_EQ can compare and print whole lists.
Counted CountedOf(const std::vector<CookieSite>& sites) {
    Counted counted;
    for (const CookieSite& site : sites) {
        counted.emplace_back(site.site, site.rows);
    }
    return counted;
}

// The search is a case-insensitive substring: "GOO" finds google.com and "q.C" finds qq.com. An
// empty search offers every site not already kept.
TEST(CookieKeepChoice, OffersTheSitesNoKeptSiteKeepsThatHoldTheSearchText) {
    const struct {
        Sites kept;
        std::string search;
        Counted offered;
    } cases[] = {
        {{}, "", {{"bing.com", 1}, {"google.com", 4}, {"qq.com", 2}, {"sina.com.cn", 5}}},
        {{}, "GOO", {{"google.com", 4}}},
        {{}, "q.C", {{"qq.com", 2}}},
        {{}, ".cn", {{"sina.com.cn", 5}}},
        {{}, "xyz", {}},
        {{"google.com"}, "", {{"bing.com", 1}, {"qq.com", 2}, {"sina.com.cn", 5}}},
        {{"google.com", "qq.com"}, "O", {{"bing.com", 1}, {"sina.com.cn", 5}}},
        // A kept host below a site keeps only part of the site's cookies.
        {{"mail.google.com"}, "google", {{"google.com", 4}}},
        // A kept site keeps every site below it.
        {{"com.cn"}, "", {{"bing.com", 1}, {"google.com", 4}, {"qq.com", 2}}},
    };
    for (const auto& c : cases) {
        // A new choice for each case, so no case's kept list carries over.
        const CookieKeepChoice choice(kPresent, c.kept);
        EXPECT_EQ(CountedOf(choice.Offered(c.search)), c.offered) << c.search << " with " << c.kept.size();
    }
}

TEST(CookieKeepChoice, KeptSitesLeaveTheOfferAndComeBackWhenRemoved) {
    CookieKeepChoice choice(kPresent, {"example.org"});
    // The duplicate qq.com is added only once. Sites are added after those already kept, in the
    // order given.
    choice.Keep({"qq.com", "google.com", "qq.com"});
    EXPECT_EQ(choice.Kept(), (Sites{"example.org", "qq.com", "google.com"}));
    // example.org is kept but is not among the present sites, so it has no effect on the offer.
    EXPECT_EQ(CountedOf(choice.Offered("")), (Counted{{"bing.com", 1}, {"sina.com.cn", 5}}));

    // Removing a site that is not kept, like not-kept.net, is ignored.
    choice.Remove({"qq.com", "not-kept.net"});
    EXPECT_EQ(choice.Kept(), (Sites{"example.org", "google.com"}));
    EXPECT_EQ(CountedOf(choice.Offered("")), (Counted{{"bing.com", 1}, {"qq.com", 2}, {"sina.com.cn", 5}}));
}

// Add reports its result and writes the normalised site to the out parameter. For text that names
// no site, it writes an empty string.
TEST(CookieKeepChoice, AddsATypedSiteNormalisedOnceAndRefusesTextThatNamesNone) {
    CookieKeepChoice choice({}, {"qq.com"});
    const struct {
        std::string text;
        KeptSiteAddition result;
        std::string site;
    } cases[] = {
        {"https://WWW.Google.com:443/mail", KeptSiteAddition::Added, "google.com"},
        {"google.com", KeptSiteAddition::AlreadyKept, "google.com"},
        {"*.QQ.com", KeptSiteAddition::AlreadyKept, "qq.com"},
        {"bad site", KeptSiteAddition::NotASite, ""},
        {"a..b", KeptSiteAddition::NotASite, ""},
        {"", KeptSiteAddition::NotASite, ""},
        {"\xE4\xBE\x8B\xE5\xAD\x90.cn", KeptSiteAddition::Added, "\xE4\xBE\x8B\xE5\xAD\x90.cn"},
    };
    for (const auto& c : cases) {
        // Preset so the test shows that Add overwrites the value in every case, including the
        // failing ones.
        std::string site = "left over";
        EXPECT_EQ(choice.Add(c.text, site), c.result) << c.text;
        EXPECT_EQ(site, c.site) << c.text;
    }
    // Only the two Added sites were appended, after qq.com, in the order they were added.
    EXPECT_EQ(choice.Kept(), (Sites{"qq.com", "google.com", "\xE4\xBE\x8B\xE5\xAD\x90.cn"}));
}

} // namespace
} // namespace zc
