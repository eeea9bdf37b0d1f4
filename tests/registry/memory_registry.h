#pragma once
// A registry in memory for registry cleaning: keys compared without case,
// values with their types and bytes, and keys that refuse to be read or
// deleted. A backup in memory that can be made to fail.
#include "cleaner/engine/registry_tree.h"
#include "cleaner/winapp2/reg_keys.h"

#include <functional>
#include <map>
#include <set>

namespace zc {

class MemoryRegistry : public RegistryTree {
  public:
    // Keys are written "HKCU\Software\Vendor\App"; the keys above are added too.
    void AddKey(const std::u16string& key);
    void SetValue(const std::u16string& key, RegistryValue value);
    void DenyReading(const std::u16string& key);
    void DenyDeleting(const std::u16string& key);
    // This account may not delete the key or its values, and asked, the registry says so.
    void DenyRights(const std::u16string& key);

    bool HasKey(const std::u16string& key) const;
    bool HasValue(const std::u16string& key, const std::u16string& name) const;
    // Every key as spelled, each followed by its values as "key|name", in order.
    std::vector<std::u16string> Contents() const;

    RegistryRead Read(const winapp2::RegistryPath& key) override;
    RegistryStatus DeleteValue(const winapp2::RegistryPath& key, const std::u16string& name) override;
    RegistryStatus DeleteKey(const winapp2::RegistryPath& key) override;
    RegistryStatus MayDelete(const winapp2::RegistryPath& key,
                             const std::optional<std::u16string>& valueName) override;

  private:
    struct Key {
        std::u16string spelling; // the whole path as added
        std::vector<RegistryValue> values;
        bool denyReading = false;
        bool denyDeleting = false;
        bool denyRights = false;
    };
    Key* Find(const std::u16string& key);
    const Key* Find(const std::u16string& key) const;
    std::vector<std::u16string> SubkeyNames(const std::u16string& key) const;

    std::map<std::u16string, Key> keys_; // by the folded path
};

class MemoryBackup : public RegistryBackup {
  public:
    std::u16string text;     // all of it, in order
    std::u16string userText; // what went to HKCU's file
    bool fails = false;
    std::function<void()> onAppend; // called before the text is stored

    bool Append(winapp2::RegistryRoot root, const std::u16string& regText) override {
        if (onAppend) {
            onAppend();
        }
        if (fails) {
            return false;
        }
        text += regText;
        if (root == winapp2::RegistryRoot::CurrentUser) {
            userText += regText;
        }
        return true;
    }
};

// A REG_SZ value's bytes: the text and its ending zero, UTF-16LE.
std::string TextBytes(std::u16string_view text);

} // namespace zc
