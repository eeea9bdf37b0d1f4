/*
 * A FileTransfer installed through UseFileTransfer for its lifetime. Calls for the watched path
 * are counted and, in the faulted direction, cut short; all others go straight to
 * WindowsFileTransfer.
 */
#include "tests/support/transfer_probe.h"

#include <utility>

namespace zc::testing {

TransferProbe::TransferProbe(std::string path, Fault fault) : path_(std::move(path)), fault_(fault) {
    UseFileTransfer(this);
}

TransferProbe::~TransferProbe() {
    UseFileTransfer(nullptr);
}

bool TransferProbe::Read(const std::string& path, void* file, char* buffer, unsigned long size,
                         unsigned long& done) {
    FileTransfer& windows = WindowsFileTransfer();
    if (path != path_) {
        return windows.Read(path, file, buffer, size, done);
    }
    ++reads;
    // kNone, or a fault in the other direction, passes the call through after counting it.
    if (fault_ != Fault::kRead) {
        return windows.Read(path, file, buffer, size, done);
    }
    ++faults;
    // Moves at most half and fails whatever the real call returned: a 10-byte request moves 5, and
    // a 1-byte request moves none. done reports what moved.
    windows.Read(path, file, buffer, size / 2, done);
    return false;
}

bool TransferProbe::Write(const std::string& path, void* file, const char* buffer, unsigned long size,
                          unsigned long& done) {
    FileTransfer& windows = WindowsFileTransfer();
    if (path != path_) {
        return windows.Write(path, file, buffer, size, done);
    }
    ++writes;
    if (fault_ != Fault::kWrite) {
        return windows.Write(path, file, buffer, size, done);
    }
    ++faults;
    windows.Write(path, file, buffer, size / 2, done);
    return false;
}

} // namespace zc::testing
