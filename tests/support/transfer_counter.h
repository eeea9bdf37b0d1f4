#pragma once
// Counts the reads from and the writes into one file for as long as it lives;
// the bytes still go through Windows' own calls. A small file is read or
// written with one call per whole-file read or write.
#include "platform/file_transfer.h"

#include <string>

namespace zc::testing {

class TransferCounter : public FileTransfer {
  public:
    explicit TransferCounter(std::string path);
    ~TransferCounter() override;
    TransferCounter(const TransferCounter&) = delete;
    TransferCounter& operator=(const TransferCounter&) = delete;

    bool Read(const std::string& path, void* file, char* buffer, unsigned long size,
              unsigned long& done) override;
    bool Write(const std::string& path, void* file, const char* buffer, unsigned long size,
               unsigned long& done) override;

    int reads = 0;
    int writes = 0;

  private:
    std::string path_;
};

} // namespace zc::testing
