#include "cleaner/engine/windows_registry_tree.h"

#include "platform/registry_root.h"
#include "platform/wide_text.h"

#include <windows.h>

namespace zc {
namespace {

constexpr DWORD kLongestKeyName = 255;
// A value that grows between asking its size and reading it is read again,
// a few times at most.
constexpr int kReadAttempts = 4;

RegistryStatus StatusOf(LSTATUS status) {
    if (status == ERROR_SUCCESS) {
        return RegistryStatus::Done;
    }
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND ? RegistryStatus::Missing
                                                                            : RegistryStatus::Failed;
}

// A key opened as itself: a symbolic link is opened as the link, never as
// the key it leads to, so that a walk neither enters nor deletes what lies
// outside the tree it was given. The links the tree leads through were
// listed by the walk, which never enters one.
class OpenedKey {
  public:
    OpenedKey(const winapp2::RegistryPath& key, REGSAM access) {
        status_ = RegOpenKeyExW(RegistryRootKey(key.root), WideOf(key.keyPath).c_str(), REG_OPTION_OPEN_LINK,
                                access | RegistryView(key.root), &key_);
    }
    ~OpenedKey() {
        if (status_ == ERROR_SUCCESS) {
            RegCloseKey(key_);
        }
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    LSTATUS Status() const { return status_; }
    HKEY Handle() const { return key_; }

  private:
    HKEY key_ = nullptr;
    LSTATUS status_ = ERROR_INVALID_HANDLE;
};

// The value at the index; ERROR_NO_MORE_ITEMS after the last one.
LSTATUS ReadValue(HKEY key, DWORD index, RegistryValue& value) {
    LSTATUS status = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < kReadAttempts && status == ERROR_MORE_DATA; ++attempt) {
        DWORD longestName = 0;
        DWORD largestData = 0;
        status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  &longestName, &largestData, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            return status;
        }
        std::wstring name(longestName + 1, L'\0');
        DWORD nameLength = longestName + 1;
        value.data.assign(largestData, '\0');
        DWORD dataSize = largestData;
        DWORD type = 0;
        status = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                               reinterpret_cast<BYTE*>(value.data.data()), &dataSize);
        if (status == ERROR_SUCCESS) {
            value.name = Utf16Of({name.data(), nameLength});
            value.type = type;
            value.data.resize(dataSize);
        }
    }
    return status;
}

// False when the listing failed before its end.
bool ReadValues(HKEY key, std::vector<RegistryValue>& values) {
    for (DWORD index = 0;; ++index) {
        RegistryValue value;
        const LSTATUS status = ReadValue(key, index, value);
        if (status != ERROR_SUCCESS) {
            return status == ERROR_NO_MORE_ITEMS;
        }
        values.push_back(std::move(value));
    }
}

bool ReadSubkeys(HKEY key, std::vector<std::u16string>& subkeys) {
    for (DWORD index = 0;; ++index) {
        wchar_t name[kLongestKeyName + 1];
        DWORD nameLength = kLongestKeyName + 1;
        const LSTATUS status =
            RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            return status == ERROR_NO_MORE_ITEMS;
        }
        subkeys.push_back(Utf16Of({name, nameLength}));
    }
}

} // namespace

RegistryRead WindowsRegistryTree::Read(const winapp2::RegistryPath& key) {
    const OpenedKey opened(key, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
    RegistryRead read;
    read.status = StatusOf(opened.Status());
    if (read.status == RegistryStatus::Done && (!ReadValues(opened.Handle(), read.content.values) ||
                                                !ReadSubkeys(opened.Handle(), read.content.subkeys))) {
        return {RegistryStatus::Failed, {}};
    }
    return read;
}

RegistryStatus WindowsRegistryTree::DeleteValue(const winapp2::RegistryPath& key,
                                                const std::u16string& name) {
    const OpenedKey opened(key, KEY_SET_VALUE);
    if (opened.Status() != ERROR_SUCCESS) {
        return StatusOf(opened.Status());
    }
    return StatusOf(RegDeleteValueW(opened.Handle(), WideOf(name).c_str()));
}

// RegDeleteKeyExW opens the key it deletes by name and so would delete the
// key a link leads to; NtDeleteKey deletes the key the handle names.
RegistryStatus WindowsRegistryTree::DeleteKey(const winapp2::RegistryPath& key) {
    using DeleteOpenedKey = LONG(NTAPI*)(HANDLE);
    static const auto deleteOpenedKey = reinterpret_cast<DeleteOpenedKey>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    const OpenedKey opened(key, DELETE);
    if (opened.Status() != ERROR_SUCCESS) {
        return StatusOf(opened.Status());
    }
    return deleteOpenedKey != nullptr && deleteOpenedKey(opened.Handle()) == 0 ? RegistryStatus::Done
                                                                               : RegistryStatus::Failed;
}

RegistryStatus WindowsRegistryTree::MayDelete(const winapp2::RegistryPath& key,
                                              const std::optional<std::u16string>& valueName) {
    const OpenedKey opened(key, valueName ? KEY_SET_VALUE : DELETE);
    return opened.Status() == ERROR_ACCESS_DENIED ? RegistryStatus::Failed : RegistryStatus::Done;
}

} // namespace zc
