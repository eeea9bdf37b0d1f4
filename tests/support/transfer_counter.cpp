/*
 * A FileTransfer installed through UseFileTransfer from construction to destruction. It counts the
 * reads and writes of one path and passes every call on to WindowsFileTransfer unchanged.
 */
#include "tests/support/transfer_counter.h"

#include <utility>

namespace zc::testing {

TransferCounter::TransferCounter(std::string path) : path_(std::move(path)) {
    UseFileTransfer(this);
}

TransferCounter::~TransferCounter() {
    UseFileTransfer(nullptr);
}

bool TransferCounter::Read(const std::string& path, void* file, char* buffer, unsigned long size,
                           unsigned long& done) {
    // Exact string compare: another spelling of the same file is not counted.
    if (path == path_) {
        ++reads;
    }
    return WindowsFileTransfer().Read(path, file, buffer, size, done);
}

bool TransferCounter::Write(const std::string& path, void* file, const char* buffer, unsigned long size,
                            unsigned long& done) {
    if (path == path_) {
        ++writes;
    }
    return WindowsFileTransfer().Write(path, file, buffer, size, done);
}

} // namespace zc::testing
