/*
 * Holds registry keys in an ordered map keyed by the case-folded full path, such as
 * HKCU\Software\A, with each key's original spelling, values and deny flags. Tests fill it through
 * AddKey, SetValue and the Deny calls using that text form. Read, MayDelete, DeleteValue and
 * DeleteKey take a RegistryPath and rebuild the same text with PathText, so both sides agree on
 * the short root name. Subkeys are not stored but found by scanning for paths that extend a key by
 * one part, and DeleteKey refuses a key that still has any, so deletion goes bottom up.
 */
#include "tests/registry/memory_registry.h"

#include "common/winapp2/text16.h"

#include <algorithm>

namespace zc {
namespace {

std::u16string PathText(const winapp2::RegistryPath& key) {
    const std::u16string root = winapp2::ShortRootName(key.root);
    return key.keyPath.empty() ? root : root + u"\\" + key.keyPath;
}

} // namespace

void MemoryRegistry::AddKey(const std::u16string& key) {
    // Adds each ancestor first: HKCU\A\B adds HKCU, HKCU\A and then itself. emplace leaves any key
    // already there, with its values and flags, untouched.
    for (size_t end = key.find(u'\\'); end != std::u16string::npos; end = key.find(u'\\', end + 1)) {
        keys_.emplace(winapp2::FoldCase(key.substr(0, end)), Key{key.substr(0, end), {}, false, false, false});
    }
    keys_.emplace(winapp2::FoldCase(key), Key{key, {}, false, false, false});
}

void MemoryRegistry::SetValue(const std::u16string& key, RegistryValue value) {
    AddKey(key);
    Find(key)->values.push_back(std::move(value));
}

void MemoryRegistry::DenyReading(const std::u16string& key) {
    AddKey(key);
    Find(key)->denyReading = true;
}

void MemoryRegistry::DenyDeleting(const std::u16string& key) {
    AddKey(key);
    Find(key)->denyDeleting = true;
}

void MemoryRegistry::DenyRights(const std::u16string& key) {
    AddKey(key);
    Find(key)->denyRights = true;
    // Denied rights also block deletion, so both MayDelete and DeleteKey fail for the key.
    Find(key)->denyDeleting = true;
}

RegistryStatus MemoryRegistry::MayDelete(const winapp2::RegistryPath& key,
                                         const std::optional<std::u16string>&) {
    const Key* found = Find(PathText(key));
    // A missing key counts as deletable.
    return found != nullptr && found->denyRights ? RegistryStatus::Failed : RegistryStatus::Done;
}

bool MemoryRegistry::HasKey(const std::u16string& key) const {
    return Find(key) != nullptr;
}

bool MemoryRegistry::HasValue(const std::u16string& key, const std::u16string& name) const {
    const Key* found = Find(key);
    return found != nullptr &&
           std::any_of(found->values.begin(), found->values.end(),
                       [&name](const RegistryValue& value) { return value.name == name; });
}

std::vector<std::u16string> MemoryRegistry::Contents() const {
    std::vector<std::u16string> contents;
    // Map order: keys come sorted by folded path, each followed by its values in the order they
    // were set.
    for (const auto& [folded, key] : keys_) {
        contents.push_back(key.spelling);
        for (const RegistryValue& value : key.values) {
            contents.push_back(key.spelling + u"|" + value.name);
        }
    }
    return contents;
}

RegistryRead MemoryRegistry::Read(const winapp2::RegistryPath& key) {
    const Key* found = Find(PathText(key));
    if (found == nullptr) {
        // Missing is checked before the read denial.
        return {RegistryStatus::Missing, {}};
    }
    if (found->denyReading) {
        return {RegistryStatus::Failed, {}};
    }
    return {RegistryStatus::Done, {found->values, SubkeyNames(PathText(key))}};
}

RegistryStatus MemoryRegistry::DeleteValue(const winapp2::RegistryPath& key, const std::u16string& name) {
    Key* found = Find(PathText(key));
    if (found == nullptr) {
        return RegistryStatus::Missing;
    }
    if (found->denyDeleting) {
        return RegistryStatus::Failed;
    }
    const auto value = std::find_if(found->values.begin(), found->values.end(),
                                    [&name](const RegistryValue& held) { return held.name == name; });
    // Value names must match exactly, case included.
    if (value == found->values.end()) {
        return RegistryStatus::Missing;
    }
    found->values.erase(value);
    return RegistryStatus::Done;
}

RegistryStatus MemoryRegistry::DeleteKey(const winapp2::RegistryPath& key) {
    const std::u16string path = PathText(key);
    Key* found = Find(path);
    if (found == nullptr) {
        return RegistryStatus::Missing;
    }
    // A key fails to delete if it is denied or still has subkeys.
    if (found->denyDeleting || !SubkeyNames(path).empty()) {
        return RegistryStatus::Failed;
    }
    keys_.erase(winapp2::FoldCase(path));
    return RegistryStatus::Done;
}

MemoryRegistry::Key* MemoryRegistry::Find(const std::u16string& key) {
    const auto found = keys_.find(winapp2::FoldCase(key));
    return found == keys_.end() ? nullptr : &found->second;
}

const MemoryRegistry::Key* MemoryRegistry::Find(const std::u16string& key) const {
    const auto found = keys_.find(winapp2::FoldCase(key));
    return found == keys_.end() ? nullptr : &found->second;
}

std::vector<std::u16string> MemoryRegistry::SubkeyNames(const std::u16string& key) const {
    // The trailing backslash keeps HKCU\A from matching HKCU\AB. lower_bound finds the first path
    // with that prefix, and all the others follow it in the ordered map.
    const std::u16string prefix = winapp2::FoldCase(key) + u"\\";
    std::vector<std::u16string> names;
    for (auto it = keys_.lower_bound(prefix);
         it != keys_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        // Keeps only direct children: there is no further backslash after the prefix.
        if (it->first.find(u'\\', prefix.size()) == std::u16string::npos) {
            names.push_back(it->second.spelling.substr(prefix.size()));
        }
    }
    return names;
}

// UTF-16 little-endian bytes with a two-byte ending zero: u"ab" gives six bytes.
std::string TextBytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes + std::string(2, '\0');
}

} // namespace zc
