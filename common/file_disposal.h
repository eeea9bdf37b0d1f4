#pragma once
// What becomes of the entries that a deletion walk reaches: a cleanup run
// deletes them, an analysis only counts what would go. The walks list
// through FileOperations and remove through a disposal.
#include "common/file_operations.h"

#include <cstdint>
#include <string>

namespace zc {

class FileDisposal {
  public:
    virtual ~FileDisposal() = default;

    // size: the file's size as its listing gave it. True when it is gone.
    virtual bool RemoveFile(const std::string& path, std::uint64_t size) = 0;
    // True when the directory was empty and is gone.
    virtual bool RemoveEmptyDirectory(const std::string& path) = 0;
    // Removes a junction, symbolic link or mount point itself; true when it is gone.
    virtual bool RemoveLink(const std::string& path) = 0;
    // True once the walk is to end before its next entry.
    virtual bool Stopped() const { return false; }
};

// Deletes through the file operations and keeps no record.
class PlainDeletion : public FileDisposal {
  public:
    explicit PlainDeletion(FileOperations& files) : files_(files) {}

    bool RemoveFile(const std::string& path, std::uint64_t) override { return files_.DeleteOneFile(path); }
    bool RemoveEmptyDirectory(const std::string& path) override { return files_.RemoveEmptyDirectory(path); }
    bool RemoveLink(const std::string& path) override { return files_.RemoveLink(path); }

  private:
    FileOperations& files_;
};

} // namespace zc
