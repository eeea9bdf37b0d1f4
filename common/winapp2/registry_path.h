#pragma once
// Registry keys as Winapp2 writes them: a root ("HKCU" or "HKEY_CURRENT_USER")
// and the key's path below it.
#include <optional>
#include <string>
#include <string_view>

namespace zc::winapp2 {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

struct RegistryPath {
    RegistryRoot root;
    std::u16string keyPath; // "" for the root itself; no "\" at either end

    bool operator==(const RegistryPath& other) const {
        return root == other.root && keyPath == other.keyPath;
    }
};

// The root, alone or followed by "\" and the path (a final "\" is dropped);
// nothing for an unknown root or an empty part ("HKCU\A\\B").
std::optional<RegistryPath> ParseRegistryPath(std::u16string_view text);

// "HKCU", "HKLM", ...
std::u16string ShortRootName(RegistryRoot root);
// "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", ...
std::u16string LongRootName(RegistryRoot root);
// The short root name, followed by "\" and the path unless the path is empty.
std::u16string ShortText(const RegistryPath& path);

} // namespace zc::winapp2
