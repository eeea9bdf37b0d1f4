// The registry guard against keys and values the way rule files spell them,
// hostile spellings included: any case, long root names, the 32-bit view,
// other users' hives, a final "\" and parts that would cut the path short.
#include "common/registry_guard.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// The two outcomes the tests expect from RegistryGuard::Admit. Judge maps an admitted result to
// Admitted and an empty one to Refused, and kAdmitted and kRefused keep the rows of kCases short.
enum class Verdict { Admitted, Refused };
constexpr Verdict kAdmitted = Verdict::Admitted;
constexpr Verdict kRefused = Verdict::Refused;

// One row of kCases holds a key as a rule file spells it and the verdicts expected for it. A key
// and its values are judged apart, so a key may be refused whole while its values stay admitted,
// as HKCU\\Software\\Vendor is.
struct GuardCase {
    // Raw text that the test reads with winapp2::ParseRegistryPath. Every row must parse, so each
    // verdict comes from the guard, not the parser.
    std::u16string key;
    Verdict asKey;   // the key with everything below it
    Verdict ofValue; // a value of the key
};

// Used only for failure messages. Each code unit below 0x80 becomes that char and any other
// becomes '?', so a UTF-16 key can be streamed into a gtest message; a zero inside the key passes
// through as a zero char.
std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (const char16_t c : text) {
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

// std::nullopt asks about the key with everything below it. A name, even the empty one, asks about
// one value of that key. Only the presence of Admit's result is tested.
Verdict Judge(const winapp2::RegistryPath& key, std::optional<std::u16string> valueName) {
    return RegistryGuard::Admit({key, std::move(valueName)}) ? kAdmitted : kRefused;
}

// The first test judges each row three times: as a whole key, with the value LastPath and with the
// empty default value, and both value checks must equal ofValue. The row built with an explicit
// length of 25 keeps the zero after Software inside the string; a plain literal would end at it.
// The last two rows put a character outside ASCII where a letter of SYSTEM or Windows stands, and
// these must be refused as well.
const GuardCase kCases[] = {
    // Hive roots, in every spelling.
    {u"HKCU", kRefused, kRefused},
    {u"HKEY_CURRENT_USER", kRefused, kRefused},
    {u"HKLM", kRefused, kRefused},
    {u"HKU", kRefused, kRefused},
    {u"HKU\\S-1-5-21-1004336348-1177238915-682003330-1001", kRefused, kRefused},
    {u"HKU\\.DEFAULT", kRefused, kRefused},
    {u"HKU\\S-1-5-21-1004336348-1177238915-682003330-1001_Classes", kRefused, kRefused},
    {u"HKCR", kRefused, kRefused},
    {u"HKCC", kRefused, kRefused},

    // Fewer than three parts below a hive: the key is refused, its values are not.
    {u"HKCU\\Software\\Vendor", kRefused, kAdmitted},
    {u"hkey_current_user\\SOFTWARE\\vendor\\", kRefused, kAdmitted},
    {u"HKCU\\Environment", kRefused, kAdmitted},
    {u"HKLM\\SOFTWARE\\Vendor", kRefused, kAdmitted},
    {u"HKLM\\SOFTWARE\\WOW6432Node\\Vendor", kRefused, kAdmitted},
    {u"HKCU\\Software\\Wow6432Node\\Vendor", kRefused, kAdmitted},
    {u"HKU\\S-1-5-21-1004336348-1177238915-682003330-1001\\Software\\Vendor", kRefused, kAdmitted},
    {u"HKEY_USERS\\.DEFAULT\\Software\\Vendor", kRefused, kAdmitted},

    // Three parts and more.
    {u"HKCU\\Software\\Vendor\\App", kAdmitted, kAdmitted},
    {u"HKCU\\Software\\Vendor\\App\\Recent", kAdmitted, kAdmitted},
    {u"HKLM\\SOFTWARE\\WOW6432Node\\Vendor\\App", kAdmitted, kAdmitted},
    {u"HKEY_USERS\\S-1-5-21-1004336348-1177238915-682003330-1001\\Software\\Vendor\\App", kAdmitted,
     kAdmitted},
    {u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs", kAdmitted, kAdmitted},
    {u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU", kAdmitted, kAdmitted},
    {u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", kAdmitted, kAdmitted},
    {u"HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache", kAdmitted,
     kAdmitted},
    {u"HKCR\\txtfile\\shell\\open", kAdmitted, kAdmitted},

    // The chain down to CurrentVersion, in any root, view and case.
    {u"HKCU\\Software", kRefused, kRefused},
    {u"HKLM\\SOFTWARE", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Microsoft", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\WOW6432Node", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\WOW6432Node\\Microsoft", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Microsoft\\Windows", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Microsoft\\Windows NT", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", kRefused, kRefused},
    {u"HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion", kRefused, kRefused},
    {u"hkcu\\software\\microsoft\\windows\\currentversion", kRefused, kRefused},
    {u"HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion", kRefused, kRefused},
    {u"HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion", kRefused,
     kRefused},
    {u"HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft\\Windows", kRefused, kRefused},
    {u"HKCU\\Software\\Classes\\Local Settings\\Software\\Microsoft", kRefused, kRefused},
    // The keys directly below it as wholes; their values are a rule's business.
    {u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", kRefused, kAdmitted},
    {u"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", kRefused, kAdmitted},
    {u"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", kRefused, kAdmitted},

    // HKLM outside SOFTWARE, and HKCC, which shows part of SYSTEM.
    {u"HKLM\\SYSTEM", kRefused, kRefused},
    {u"HKLM\\SYSTEM\\CurrentControlSet\\Services\\Vendor", kRefused, kRefused},
    {u"HKEY_LOCAL_MACHINE\\system\\ControlSet001\\Control\\Session Manager", kRefused, kRefused},
    {u"HKLM\\SAM\\SAM\\Domains\\Account", kRefused, kRefused},
    {u"HKLM\\SECURITY\\Policy\\Secrets\\Vendor", kRefused, kRefused},
    {u"HKLM\\HARDWARE\\DESCRIPTION\\System\\BIOS", kRefused, kRefused},
    {u"HKCC\\Software\\Fonts\\Vendor", kRefused, kRefused},

    // The class root and the keys it is made of: file types and classes.
    {u"HKCR\\.txt", kRefused, kRefused},
    {u"HKCR\\txtfile", kRefused, kRefused},
    {u"HKEY_CLASSES_ROOT\\CLSID\\{00000000-0000-0000-0000-000000000001}", kRefused, kRefused},
    {u"HKCR\\Wow6432Node\\CLSID\\{00000000-0000-0000-0000-000000000001}", kRefused, kRefused},
    {u"HKCU\\Software\\Classes\\.txt", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Classes\\txtfile", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\WOW6432Node\\Classes\\.zip", kRefused, kRefused},
    {u"HKU\\S-1-5-21-1004336348-1177238915-682003330-1001_Classes\\.txt", kRefused, kRefused},
    {u"HKU\\S-1-5-21-1004336348-1177238915-682003330-1001\\Software\\Classes\\txtfile\\shell", kRefused,
     kRefused},

    // Autostart and policy keys wherever they stand, and everything below them.
    {u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", kRefused, kRefused},
    {u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\RUNONCE", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx\\0001", kRefused, kRefused},
    {u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", kRefused, kRefused},
    {u"HKLM\\SOFTWARE\\Policies\\Vendor\\App", kRefused, kRefused},
    {u"HKCU\\Software\\Vendor\\App\\Run", kRefused, kRefused},
    {u"HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", kRefused, kRefused},

    // Spellings that would reach another key than the one they seem to name.
    {std::u16string(u"HKCU\\Software\0\\Vendor\\App", 25), kRefused, kRefused},
    {u"HKCU\\Software\\.\\Vendor", kRefused, kRefused},
    {u"HKCU\\Software\\Vendor\\..\\..", kRefused, kRefused},
    {u"HKLM\\\u017fYSTEM\\CurrentControlSet\\Services", kRefused, kRefused},
    {u"HKCU\\Software\\Microsoft\\W\u0131ndows\\CurrentVersion", kRefused, kRefused},
};

// ASSERT_TRUE on the parse ends the whole test at the first row that does not parse, so the rows
// after it go unchecked in that run. The verdicts use EXPECT_EQ, so one wrong verdict still lets
// every other row be reported.
TEST(RegistryGuardTest, RefusesWholeAreasAndAdmitsTheKeysRulesClean) {
    for (const GuardCase& test : kCases) {
        const std::optional<winapp2::RegistryPath> key = winapp2::ParseRegistryPath(test.key);
        ASSERT_TRUE(key) << Narrow(test.key);
        EXPECT_EQ(Judge(*key, std::nullopt), test.asKey) << "key " << Narrow(test.key);
        EXPECT_EQ(Judge(*key, u"LastPath"), test.ofValue) << "value of " << Narrow(test.key);
        EXPECT_EQ(Judge(*key, u""), test.ofValue) << "default value of " << Narrow(test.key);
    }
}

// Builds each RegistryPath directly instead of parsing, with a doubled, a leading and a final
// separator below HKCU. Each has an empty part and is refused as a whole key, although the same
// parts without it are admitted under HKCU in kCases. The parsed row with a final separator shows
// the parser drops it, so these forms reach the guard only when built by hand.
TEST(RegistryGuardTest, RefusesKeysWithEmptyPartsThatNoParserWouldMake) {
    using winapp2::RegistryRoot;
    // The braced list holds char16_t pointers, and each becomes the u16string path by value.
    for (const std::u16string path :
         {u"Software\\\\Vendor\\App", u"\\Software\\Vendor\\App", u"Software\\Vendor\\App\\"}) {
        EXPECT_EQ(Judge({RegistryRoot::CurrentUser, path}, std::nullopt), kRefused) << Narrow(path);
    }
}

// A value name holding a zero is refused, since a zero-ended string API would see only "Last". The
// second call has the same length and letters with a blank in that place and is admitted, so the
// refusal comes from the zero itself.
TEST(RegistryGuardTest, RefusesAValueNameThatAZeroWouldCutShort) {
    const winapp2::RegistryPath key{winapp2::RegistryRoot::CurrentUser, u"Software\\Vendor\\App"};
    // The explicit length 9 keeps the zero and what follows it; built from the literal alone, the
    // string would stop at the zero.
    EXPECT_EQ(Judge(key, std::u16string(u"Last\0Path", 9)), kRefused);
    EXPECT_EQ(Judge(key, u"Last Path"), kAdmitted);
}

// Checks that the AdmittedRegistryTarget from Admit hands back, through Target(), the very key and
// value name it was asked about. Code acting on the admitted target thus acts on what was judged.
TEST(RegistryGuardTest, AdmittedTargetIsTheOneAsked) {
    const winapp2::RegistryPath key{winapp2::RegistryRoot::Users, u".DEFAULT\\Software\\Vendor\\App"};
    const std::optional<AdmittedRegistryTarget> admitted = RegistryGuard::Admit({key, u"Recent"});
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->Target().key, key);
    EXPECT_EQ(admitted->Target().valueName, u"Recent");
}

} // namespace
} // namespace zc
