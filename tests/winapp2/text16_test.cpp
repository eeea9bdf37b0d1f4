// Names compared as Windows compares them, and the wildcards of masks and
// paths: our own matching, over long names only.
#include "common/winapp2/text16.h"
#include "common/winapp2/wildcard.h"

#include <gtest/gtest.h>

namespace zc::winapp2 {
namespace {

TEST(Winapp2Text, ComparesNamesWithoutCase) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    } cases[] = {
        {u"Google Chrome *", u"GOOGLE CHROME *", true},
        {u"BokorB\u00e9la", u"BOKORB\u00c9LA", true},
        {u"\u00ff", u"\u0178", true},                           // ÿ and Ÿ
        {u"\u0142\u00f3d\u017a", u"\u0141\u00d3D\u0179", true}, // łódź
        {u"\u0436\u0451", u"\u0416\u0401", true},               // Cyrillic
        {u"\u03c3\u03c2", u"\u03a3\u03a3", true},               // sigma and final sigma
        {u"\u00f7", u"\u00d7", false}, // division and multiplication signs are no pair
        {u"ab", u"abc", false},
        {u"[x]", u"{x}", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << "case " << (&c - cases);
    }
}

TEST(Winapp2Text, MatchesWildcards) {
    const struct {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    } cases[] = {
        {u"*", u"anything.txt", true},
        {u"*", u"", true},
        {u"*.*", u"noext", true},
        {u"*.*", u"a.b", true},
        {u"*.log", u"A.LOG", true},
        {u"*.log", u"a.log.txt", false},
        {u"*.log", u"a.logs", false},
        {u"LOG", u"log", true},
        {u"LOG", u"LOG.old", false},
        {u"LOCK", u"LOCK1", false},
        {u"*FontCache*", u"GDIFontCache-1.dat", true},
        {u"*FontCache*", u"Font.Cache", false},
        {u"?.txt", u"a.txt", true},
        {u"?.txt", u".txt", false},
        {u"a?.txt", u"a.txt", false},        // unlike the directory search, "?" is one character
        {u"?.txt", u"\U0001F600.txt", true}, // a surrogate pair is one character
        {u"www.office[1].xml", u"www.office[1].xml", true},
        {u"www.office[1].xml", u"www.office1.xml", false},
        {u"~*.tmp", u"~WRL0001.tmp", true},
        {u"*a*b*c", u"xaxbxcx", false},
        {u"*a*b*c", u"xaxbxc", true},
        {u"User Data*", u"user data 2", true},
        {u"Profile ?", u"Profile 12", false},
        {u"b\u00e9*", u"B\u00c9LA", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << "case " << (&c - cases);
    }
}

TEST(Winapp2Text, ManyStarsOverALongNameStayQuick) {
    // Backtracking that tried every split would not finish.
    const std::u16string name(2000, u'a');
    EXPECT_FALSE(MatchesWildcard(u"*a*a*a*a*a*a*a*a*a*a*a*a*b", name));
}

} // namespace
} // namespace zc::winapp2
