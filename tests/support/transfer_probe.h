#pragma once
// Watches the whole-file reads and writes of one file for as long as it lives:
// counts them and, when asked, makes them fail half way, as a locked region,
// a full disk or a failing drive would (at most half of what is asked is
// moved, then the call fails). Every other file goes through Windows' own
// calls untouched; a small file is read or written with one call.
#include "platform/file_transfer.h"

#include <string>

namespace zc::testing {

class TransferProbe : public FileTransfer {
  public:
    enum class Fault { kNone, kRead, kWrite };

    // path: the file watched, compared as given.
    explicit TransferProbe(std::string path, Fault fault = Fault::kNone);
    ~TransferProbe() override;
    TransferProbe(const TransferProbe&) = delete;
    TransferProbe& operator=(const TransferProbe&) = delete;

    bool Read(const std::string& path, void* file, char* buffer, unsigned long size,
              unsigned long& done) override;
    bool Write(const std::string& path, void* file, const char* buffer, unsigned long size,
               unsigned long& done) override;

    int reads = 0;
    int writes = 0;
    int faults = 0; // transfers of the file that were cut short

  private:
    std::string path_;
    Fault fault_;
};

} // namespace zc::testing
