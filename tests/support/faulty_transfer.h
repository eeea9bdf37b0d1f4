#pragma once
// Puts a failing read or write under the whole-file reads and writes of one
// file for as long as it lives, as a locked region, a full disk or a failing
// drive would: the transfer moves at most half of what is asked once and then
// fails. Every other file goes through Windows' own calls.
#include "platform/file_transfer.h"

#include <string>

namespace zc::testing {

class FaultyTransfer : public FileTransfer {
  public:
    enum class Fault { kRead, kWrite };

    // path: the file whose reads or writes fail, compared as given.
    FaultyTransfer(std::string path, Fault fault);
    ~FaultyTransfer() override;
    FaultyTransfer(const FaultyTransfer&) = delete;
    FaultyTransfer& operator=(const FaultyTransfer&) = delete;

    bool Read(const std::string& path, void* file, char* buffer, unsigned long size,
              unsigned long& done) override;
    bool Write(const std::string& path, void* file, const char* buffer, unsigned long size,
               unsigned long& done) override;

    // How many transfers of the file were cut.
    int faults = 0;

  private:
    std::string path_;
    Fault fault_;
};

} // namespace zc::testing
