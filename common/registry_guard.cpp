#include "common/registry_guard.h"

#include "common/winapp2/text16.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace zc {
namespace {

using winapp2::RegistryRoot;
using Parts = std::vector<std::u16string_view>;

// Where a key stands once its root and its 32-bit view are seen through.
enum class Area {
    Hive,      // a user's hive or the machine's SOFTWARE
    ClassRoot, // HKCR and the Classes keys it is made of
    WholeArea, // refused with everything below it
};

struct PlacedKey {
    Area area = Area::WholeArea;
    Parts parts; // below the area's root
};

// Windows' own upper-case table may map the dotless i and the long s to
// ASCII letters: taking them as those letters refuses more, never less.
char16_t GuardFold(char16_t c) {
    if (c == 0x131) {
        return u'I';
    }
    if (c == 0x17F) {
        return u'S';
    }
    return winapp2::FoldLetter(c);
}

bool Same(std::u16string_view part, std::u16string_view name) {
    return part.size() == name.size() &&
           std::equal(part.begin(), part.end(), name.begin(),
                      [](char16_t a, char16_t b) { return GuardFold(a) == GuardFold(b); });
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && Same(text.substr(text.size() - suffix.size()), suffix);
}

bool IsOneOf(std::u16string_view part, std::initializer_list<std::u16string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [part](std::u16string_view name) { return Same(part, name); });
}

// The parts of the path; nothing when one of them is empty, "." or "..",
// or the path holds a zero character, which would cut it short on its way
// into the registry functions.
std::optional<Parts> SplitParts(std::u16string_view path) {
    Parts parts;
    if (path.empty()) {
        return parts;
    }
    if (path.find(u'\0') != std::u16string_view::npos) {
        return std::nullopt;
    }
    size_t start = 0;
    while (true) {
        const size_t end = path.find(u'\\', start);
        const std::u16string_view part = path.substr(start, end - start);
        if (part.empty() || part == u"." || part == u"..") {
            return std::nullopt;
        }
        parts.push_back(part);
        if (end == std::u16string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

Parts Tail(const Parts& parts, size_t from) {
    return Parts(parts.begin() + static_cast<std::ptrdiff_t>(std::min(from, parts.size())), parts.end());
}

// Software\WOW6432Node\X is the 32-bit view of Software\X, and
// Software\Classes the hive's part of the class root.
PlacedKey PlaceInHive(Parts parts) {
    if (parts.size() >= 2 && Same(parts[0], u"Software") && Same(parts[1], u"WOW6432Node")) {
        parts.erase(parts.begin() + 1);
    }
    if (parts.size() >= 2 && Same(parts[0], u"Software") && Same(parts[1], u"Classes")) {
        return {Area::ClassRoot, Tail(parts, 2)};
    }
    return {Area::Hive, parts};
}

PlacedKey PlaceInClassRoot(Parts parts) {
    if (!parts.empty() && Same(parts[0], u"WOW6432Node")) {
        parts.erase(parts.begin());
    }
    return {Area::ClassRoot, parts};
}

std::optional<PlacedKey> Place(const winapp2::RegistryPath& key) {
    const std::optional<Parts> parts = SplitParts(key.keyPath);
    if (!parts) {
        return std::nullopt;
    }
    switch (key.root) {
    case RegistryRoot::CurrentUser:
        return PlaceInHive(*parts);
    case RegistryRoot::Users:
        // HKU\<user> is that user's HKCU and HKU\<user>_Classes the user's
        // part of the class root; HKU itself is a root like them.
        if (parts->empty()) {
            return PlacedKey{Area::Hive, {}};
        }
        return EndsWith((*parts)[0], u"_Classes") ? PlaceInClassRoot(Tail(*parts, 1))
                                                  : PlaceInHive(Tail(*parts, 1));
    case RegistryRoot::LocalMachine:
        if (parts->empty()) {
            return PlacedKey{Area::Hive, {}};
        }
        return Same((*parts)[0], u"SOFTWARE") ? PlaceInHive(*parts) : PlacedKey{Area::WholeArea, *parts};
    case RegistryRoot::ClassesRoot:
        return PlaceInClassRoot(*parts);
    case RegistryRoot::CurrentConfig:
        return PlacedKey{Area::WholeArea, *parts};
    }
    return std::nullopt;
}

bool HasAutostartOrPolicyPart(const Parts& parts) {
    return std::any_of(parts.begin(), parts.end(), [](std::u16string_view part) {
        return IsOneOf(part,
                       {u"Run", u"RunOnce", u"RunOnceEx", u"RunServices", u"RunServicesOnce", u"Policies"});
    });
}

bool EndsWithParts(const Parts& parts, std::u16string_view before, std::u16string_view last) {
    return parts.size() >= 2 && Same(parts[parts.size() - 2], before) && Same(parts.back(), last);
}

bool IsWindowsFamily(std::u16string_view part) {
    return IsOneOf(part, {u"Windows", u"Windows NT"});
}

bool IsCurrentVersionKey(const Parts& parts) {
    return parts.size() >= 2 && IsWindowsFamily(parts[parts.size() - 2]) &&
           Same(parts.back(), u"CurrentVersion");
}

// A CurrentVersion key or one of the keys that hold it: the chain
// Software\Microsoft\Windows below a hive, and wherever it stands a key
// ending in Software\Microsoft or Microsoft\Windows (as below
// Classes\Local Settings).
bool IsCurrentVersionOrParent(const PlacedKey& key) {
    const Parts& parts = key.parts;
    if (IsCurrentVersionKey(parts) || EndsWithParts(parts, u"Software", u"Microsoft") ||
        (parts.size() >= 2 && Same(parts[parts.size() - 2], u"Microsoft") && IsWindowsFamily(parts.back()))) {
        return true;
    }
    return key.area == Area::Hive && parts.size() == 1 && Same(parts[0], u"Software");
}

bool IsDirectlyBelowCurrentVersion(const Parts& parts) {
    return parts.size() >= 3 && IsCurrentVersionKey(Parts(parts.begin(), parts.end() - 1));
}

// What refuses a value refuses its key as well.
bool RefusesValuesOf(const PlacedKey& key) {
    return key.area == Area::WholeArea || key.parts.empty() ||
           (key.area == Area::ClassRoot && key.parts.size() < 3) || HasAutostartOrPolicyPart(key.parts) ||
           IsCurrentVersionOrParent(key);
}

bool RefusesKey(const PlacedKey& key) {
    return RefusesValuesOf(key) || key.parts.size() < 3 || IsDirectlyBelowCurrentVersion(key.parts);
}

} // namespace

std::optional<AdmittedRegistryTarget> RegistryGuard::Admit(const RegistryTarget& target) {
    const std::optional<PlacedKey> key = Place(target.key);
    if (!key) {
        return std::nullopt;
    }
    if (target.valueName) {
        if (target.valueName->find(u'\0') != std::u16string::npos || RefusesValuesOf(*key)) {
            return std::nullopt;
        }
    } else if (RefusesKey(*key)) {
        return std::nullopt;
    }
    return AdmittedRegistryTarget(target);
}

} // namespace zc
