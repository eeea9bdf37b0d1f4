#pragma once
// Counts the writes into one file for as long as it lives; the bytes still go
// through Windows' own calls. A small file is written with one call per
// whole-file write.
#include "platform/file_transfer.h"

#include <string>

namespace zc::testing {

class WriteCounter : public FileTransfer {
  public:
    explicit WriteCounter(std::string path);
    ~WriteCounter() override;
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;

    bool Read(const std::string& path, void* file, char* buffer, unsigned long size,
              unsigned long& done) override;
    bool Write(const std::string& path, void* file, const char* buffer, unsigned long size,
               unsigned long& done) override;

    int writes = 0;

  private:
    std::string path_;
};

} // namespace zc::testing
