#pragma once
// The .reg files that "reg import" restores: UTF-16LE with a byte order mark
// and CR LF line ends, one for HKCU and one for the other hives. Each is
// made, with its header, by the first text appended to it; each text is on
// the disk when Append returns true.
#include "cleaner/engine/registry_deletion.h"

#include <string>

namespace zc {

class RegBackupFile : public RegistryBackup {
  public:
    RegBackupFile(std::wstring userPath, std::wstring machinePath)
        : userPath_(std::move(userPath)), machinePath_(std::move(machinePath)) {}

    bool Append(winapp2::RegistryRoot root, const std::u16string& regText) override;

  private:
    std::wstring userPath_;
    std::wstring machinePath_;
};

} // namespace zc
