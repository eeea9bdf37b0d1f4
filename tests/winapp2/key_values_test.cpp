// The values of FileKeys, RegKeys, ExcludeKeys and DetectOS, read one by one.
#include "common/winapp2/key_values.h"

#include <gtest/gtest.h>

namespace zc::winapp2 {
namespace {

using Masks = std::vector<std::u16string>;

// Each value splits at '|' into a path, semicolon-separated masks and an optional flag. The rows
// show that empty masks between semicolons are dropped and that the flag is read in any case.
// Masks keep their letters and brackets as written, and trailing dots in a path are left alone.
TEST(Winapp2KeyValues, ReadsFileKeys) {
    const struct {
        const char16_t* value;
        const char16_t* path;
        Masks masks;
        FileKeyFlag flag;
    } cases[] = {
        {u"%LocalAppData%\\App\\Cache|*.*", u"%LocalAppData%\\App\\Cache", {u"*.*"}, FileKeyFlag::None},
        {u"%AppData%\\A|*.log;*.tmp;thumbs.db|RECURSE",
         u"%AppData%\\A",
         {u"*.log", u"*.tmp", u"thumbs.db"},
         FileKeyFlag::Recurse},
        {u"%AppData%\\A\\*\\Cache|*|REMOVESELF", u"%AppData%\\A\\*\\Cache", {u"*"}, FileKeyFlag::RemoveSelf},
        {u"%AppData%\\A|a;;b;", u"%AppData%\\A", {u"a", u"b"}, FileKeyFlag::None},
        {u"%AppData%\\A|LOG|recurse", u"%AppData%\\A", {u"LOG"}, FileKeyFlag::Recurse},
        {u"%AppData%\\A|www.office[1].xml", u"%AppData%\\A", {u"www.office[1].xml"}, FileKeyFlag::None},
        {u"%AppData%\\A...|*.log", u"%AppData%\\A...", {u"*.log"}, FileKeyFlag::None},
    };
    for (const auto& c : cases) {
        // A fresh key for each row keeps fields from an earlier row from passing a later check.
        FileKey key;
        // Subtracting the array start from the row's address gives the row index, which names the
        // failing case. A nullopt result means no problem was found.
        EXPECT_EQ(ParseFileKey(c.value, key), std::nullopt) << "case " << (&c - cases);
        EXPECT_EQ(key.path, c.path);
        EXPECT_EQ(key.masks, c.masks);
        EXPECT_EQ(key.flag, c.flag);
    }
}

// A path with no '|', or only empty masks, lacks masks. An empty or unknown third field is an
// unknown flag, and a fourth field is extra. '.' and '..' parts are refused whether split by
// backslash or slash, and masks may contain neither separator.
TEST(Winapp2KeyValues, RefusesMalformedFileKeys) {
    const struct {
        const char16_t* value;
        Problem problem;
    } cases[] = {
        {u"%LocalAppData%\\Dropbox\\", Problem::MissingMasks},
        {u"%LocalAppData%\\Dropbox\\|", Problem::MissingMasks},
        {u"%LocalAppData%\\Dropbox\\|;;", Problem::MissingMasks},
        {u"%AppData%\\A|*.log|DELETE", Problem::UnknownFlag},
        {u"%AppData%\\A|*.log|", Problem::UnknownFlag},
        {u"%AppData%\\A|*.log|RECURSE|REMOVESELF", Problem::ExtraFields},
        {u"|*.log", Problem::EmptyPath},
        {u"%AppData%\\..\\..|*.log", Problem::DotPart},
        {u"%AppData%\\A\\.|*.log", Problem::DotPart},
        {u"%AppData%/../A|*.log", Problem::DotPart},
        {u"%AppData%\\A|..\\*.log", Problem::MaskWithSeparator},
        {u"%AppData%\\A|*.log;sub/x", Problem::MaskWithSeparator},
    };
    for (const auto& c : cases) {
        FileKey key;
        EXPECT_EQ(ParseFileKey(c.value, key), c.problem) << "case " << (&c - cases);
    }
}

// Roots are read in short or long form and in any case, and a trailing backslash is trimmed from
// the key path. Only the first '|' splits off the value name, so HKCR\.abc|a|b gives a|b. A bare
// root gives an empty key path, and doubled backslashes read as UnknownRoot.
TEST(Winapp2KeyValues, ReadsRegKeys) {
    const struct {
        const char16_t* value;
        std::optional<Problem> problem;
        RegistryRoot root;
        const char16_t* keyPath;
        std::optional<std::u16string> valueName;
    } cases[] = {
        {u"HKCU\\Software\\App\\Recent",
         std::nullopt,
         RegistryRoot::CurrentUser,
         u"Software\\App\\Recent",
         {}},
        {u"HKCU\\Software\\App\\Settings|LastPath", std::nullopt, RegistryRoot::CurrentUser,
         u"Software\\App\\Settings", u"LastPath"},
        {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\App\\",
         std::nullopt,
         RegistryRoot::LocalMachine,
         u"SOFTWARE\\App",
         {}},
        {u"hku\\.DEFAULT\\Software\\A*", std::nullopt, RegistryRoot::Users, u".DEFAULT\\Software\\A*", {}},
        {u"HKCR\\.abc|a|b", std::nullopt, RegistryRoot::ClassesRoot, u".abc", u"a|b"},
        {u"HKCU", std::nullopt, RegistryRoot::CurrentUser, u"", {}},
        {u"HKCU\\Software\\A|", Problem::EmptyValueName, {}, u"", {}},
        {u"HKXX\\Software\\A", Problem::UnknownRoot, {}, u"", {}},
        {u"Software\\A", Problem::UnknownRoot, {}, u"", {}},
        {u"HKCU\\Software\\\\A", Problem::UnknownRoot, {}, u"", {}},
        {u"HKCU\\\\", Problem::UnknownRoot, {}, u"", {}},
    };
    for (const auto& c : cases) {
        RegKey key;
        EXPECT_EQ(ParseRegKey(c.value, key), c.problem) << "case " << (&c - cases);
        // Failing rows leave root, path and value name unset, so those fields are only compared
        // when parsing succeeded.
        if (!c.problem) {
            EXPECT_EQ(key.key, (RegistryPath{c.root, c.keyPath})) << "case " << (&c - cases);
            EXPECT_EQ(key.valueName, c.valueName) << "case " << (&c - cases);
        }
    }
}

// FILE takes exactly one name, semicolons included, while PATH splits its names at semicolons and
// may have none. The kind word is read in any case, and the folder keeps its trailing backslash.
TEST(Winapp2KeyValues, ReadsExcludeKeys) {
    const struct {
        const char16_t* value;
        ExcludeKind kind;
        const char16_t* folder;
        Masks names;
    } cases[] = {
        {u"FILE|%ProgramData%\\ASUS\\*\\|install.log",
         ExcludeKind::File,
         u"%ProgramData%\\ASUS\\*\\",
         {u"install.log"}},
        {u"FILE|%AppData%\\A\\|www.office[1].xml;x",
         ExcludeKind::File,
         u"%AppData%\\A\\",
         {u"www.office[1].xml;x"}},
        {u"PATH|%AppData%\\A\\Keep\\|*.ini;*.cfg",
         ExcludeKind::Path,
         u"%AppData%\\A\\Keep\\",
         {u"*.ini", u"*.cfg"}},
        {u"path|%AppData%\\A\\Keep\\", ExcludeKind::Path, u"%AppData%\\A\\Keep\\", {}},
        {u"PATH|%AppData%\\A\\Keep\\|", ExcludeKind::Path, u"%AppData%\\A\\Keep\\", {}},
    };
    for (const auto& c : cases) {
        ExcludeKey key;
        EXPECT_EQ(ParseExcludeKey(c.value, key), std::nullopt) << "case " << (&c - cases);
        EXPECT_EQ(key.kind, c.kind);
        EXPECT_EQ(key.folder, c.folder);
        EXPECT_EQ(key.names, c.names);
    }

    // REG values carry a registry path instead of a folder and names, so they are checked apart
    // from the table.
    ExcludeKey registry;
    EXPECT_EQ(ParseExcludeKey(u"REG|HKCU\\Software\\App\\Keep", registry), std::nullopt);
    EXPECT_EQ(registry.kind, ExcludeKind::Registry);
    EXPECT_EQ(registry.key, (RegistryPath{RegistryRoot::CurrentUser, u"Software\\App\\Keep"}));
}

// A kind word other than those accepted, or no kind field at all, gives UnknownExcludeKind. FILE
// needs a non-empty name, and a field after the names is extra. REG with no key, or with a key
// lacking a root, gives UnknownRoot.
TEST(Winapp2KeyValues, RefusesMalformedExcludeKeys) {
    const struct {
        const char16_t* value;
        Problem problem;
    } cases[] = {
        {u"DIR|%AppData%\\A", Problem::UnknownExcludeKind},
        {u"%AppData%\\A", Problem::UnknownExcludeKind},
        {u"FILE|%AppData%\\A\\", Problem::MissingExcludeName},
        {u"FILE|%AppData%\\A\\|", Problem::MissingExcludeName},
        {u"FILE|%AppData%\\A\\|a|b", Problem::ExtraFields},
        {u"FILE|%AppData%\\A\\|sub\\a.log", Problem::MaskWithSeparator},
        {u"FILE||a.log", Problem::EmptyPath},
        {u"PATH|%AppData%\\..\\|*.ini", Problem::DotPart},
        {u"PATH|%AppData%\\A|*.ini|x", Problem::ExtraFields},
        {u"REG|Software\\A", Problem::UnknownRoot},
        {u"REG", Problem::UnknownRoot},
    };
    for (const auto& c : cases) {
        ExcludeKey key;
        EXPECT_EQ(ParseExcludeKey(c.value, key), c.problem) << "case " << (&c - cases);
    }
}

// A range is lowest|highest with either end open, and a lone version means exactly that version,
// so 6.1 excludes 6.2. Parts compare as numbers, so 6.1|6.3 excludes 10.0, and 10 alone matches
// 10.0.
TEST(Winapp2KeyValues, ComparesVersionRangesAsNumbers) {
    const struct {
        const char16_t* range;
        WindowsVersion version;
        bool within;
    } cases[] = {
        {u"6.1|10.0", {6, 1}, true},  {u"6.1|10.0", {10, 0}, true}, {u"6.1|10.0", {6, 0}, false},
        {u"6.1|6.3", {10, 0}, false}, // 10.0 is above 6.3, not below it as text
        {u"6.2|", {10, 0}, true},     {u"6.2|", {6, 1}, false},     {u"|6.1", {6, 1}, true},
        {u"|6.1", {6, 2}, false},     {u"6.1", {6, 1}, true},       {u"6.1", {6, 2}, false},
        {u"10", {10, 0}, true},
    };
    for (const auto& c : cases) {
        VersionRange range;
        // ASSERT stops here, since testing membership in a range that failed to parse would mean
        // nothing.
        ASSERT_EQ(ParseVersionRange(c.range, range), std::nullopt) << "case " << (&c - cases);
        EXPECT_EQ(IsWithinVersionRange(range, c.version), c.within) << "case " << (&c - cases);
    }
    // Both ends empty, three fields, non-numeric parts, an empty part and a negative number are
    // each refused.
    for (const char16_t* bad : {u"|", u"6.1|10.0|11", u"six", u"6.x|", u"6..1", u"-1"}) {
        VersionRange range;
        EXPECT_EQ(ParseVersionRange(bad, range), Problem::BadVersionRange);
    }
}

} // namespace
} // namespace zc::winapp2
