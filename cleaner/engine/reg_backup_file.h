#pragma once
// A .reg file that "reg import" restores: UTF-16LE with a byte order mark
// and CR LF line ends. It is made, with its header, by the first text
// appended; each text is on the disk when Append returns true.
#include "cleaner/engine/registry_deletion.h"

#include <string>

namespace zc {

class RegBackupFile : public RegistryBackup {
  public:
    explicit RegBackupFile(std::wstring path) : path_(std::move(path)) {}

    bool Append(const std::u16string& regText) override;

  private:
    std::wstring path_;
};

} // namespace zc
