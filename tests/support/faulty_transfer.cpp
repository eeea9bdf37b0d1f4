/*
 * Sends every read and write through WindowsFileTransfer, except those of the chosen kind on the
 * chosen path. The constructor installs the object as the file transfer and the destructor removes
 * it again.
 */
#include "tests/support/faulty_transfer.h"

#include <utility>

namespace zc::testing {

FaultyTransfer::FaultyTransfer(std::string path, Fault fault) : path_(std::move(path)), fault_(fault) {
    UseFileTransfer(this);
}

FaultyTransfer::~FaultyTransfer() {
    UseFileTransfer(nullptr);
}

bool FaultyTransfer::Read(const std::string& path, void* file, char* buffer, unsigned long size,
                          unsigned long& done) {
    FileTransfer& windows = WindowsFileTransfer();
    if (fault_ != Fault::kRead || path != path_) {
        return windows.Read(path, file, buffer, size, done);
    }
    ++faults;
    // Really moves half of the requested size, so done shows partial progress, then reports
    // failure whatever the real call returned.
    windows.Read(path, file, buffer, size / 2, done);
    return false;
}

bool FaultyTransfer::Write(const std::string& path, void* file, const char* buffer, unsigned long size,
                           unsigned long& done) {
    FileTransfer& windows = WindowsFileTransfer();
    if (fault_ != Fault::kWrite || path != path_) {
        return windows.Write(path, file, buffer, size, done);
    }
    ++faults;
    windows.Write(path, file, buffer, size / 2, done);
    return false;
}

} // namespace zc::testing
