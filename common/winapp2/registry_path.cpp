/*
 * Parses and prints registry paths using one table that pairs each root with its short and long
 * name. ParseRegistryPath splits at the first backslash, checks the path's shape, then matches the
 * root without regard to case; the printing functions look the root up in the same table.
 */
#include "common/winapp2/registry_path.h"

#include "common/winapp2/text16.h"

namespace zc::winapp2 {
namespace {

struct RootName {
    RegistryRoot root;
    const char16_t* shortName;
    const char16_t* longName;
};

// "hklm" and "HKEY_LOCAL_MACHINE" both give LocalMachine.
constexpr RootName kRoots[] = {
    {RegistryRoot::ClassesRoot, u"HKCR", u"HKEY_CLASSES_ROOT"},
    {RegistryRoot::CurrentUser, u"HKCU", u"HKEY_CURRENT_USER"},
    {RegistryRoot::LocalMachine, u"HKLM", u"HKEY_LOCAL_MACHINE"},
    {RegistryRoot::Users, u"HKU", u"HKEY_USERS"},
    {RegistryRoot::CurrentConfig, u"HKCC", u"HKEY_CURRENT_CONFIG"},
};

const RootName& NamesOf(RegistryRoot root) {
    for (const RootName& name : kRoots) {
        if (name.root == root) {
            return name;
        }
    }
    return kRoots[0]; // every root is listed
}

} // namespace

std::optional<RegistryPath> ParseRegistryPath(std::u16string_view text) {
    const size_t separator = text.find(u'\\');
    const std::u16string_view rootName = text.substr(0, separator);
    // Without a backslash the whole text is the root; "HKCU\" also gives the root with an empty
    // path.
    std::u16string_view keyPath = separator == std::u16string_view::npos ? u"" : text.substr(separator + 1);
    if (!keyPath.empty()) {
        // Only one final backslash is removed: "HKCU\\" leaves an empty path and "HKCU\A\\" leaves
        // "A\", so both give nothing.
        keyPath.remove_suffix(keyPath.back() == u'\\' ? 1 : 0);
        if (keyPath.empty() || keyPath.front() == u'\\' || keyPath.back() == u'\\' ||
            keyPath.find(u"\\\\") != std::u16string_view::npos) {
            return std::nullopt; // an empty part
        }
    }
    // The shape is checked first, so a bad path gives nothing whatever the root.
    for (const RootName& name : kRoots) {
        if (EqualsIgnoringCase(rootName, name.shortName) || EqualsIgnoringCase(rootName, name.longName)) {
            return RegistryPath{name.root, std::u16string(keyPath)};
        }
    }
    return std::nullopt;
}

std::u16string ShortRootName(RegistryRoot root) {
    return NamesOf(root).shortName;
}

std::u16string LongRootName(RegistryRoot root) {
    return NamesOf(root).longName;
}

std::u16string ShortText(const RegistryPath& path) {
    const std::u16string root = ShortRootName(path.root);
    return path.keyPath.empty() ? root : root + u"\\" + path.keyPath;
}

} // namespace zc::winapp2
