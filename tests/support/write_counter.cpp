/*
 * A FileTransfer installed through UseFileTransfer for its lifetime that counts writes to one
 * path, compared as an exact string. Reads are never counted, and every call goes on to
 * WindowsFileTransfer unchanged.
 */
#include "tests/support/write_counter.h"

#include <utility>

namespace zc::testing {

WriteCounter::WriteCounter(std::string path) : path_(std::move(path)) {
    UseFileTransfer(this);
}

WriteCounter::~WriteCounter() {
    UseFileTransfer(nullptr);
}

bool WriteCounter::Read(const std::string& path, void* file, char* buffer, unsigned long size,
                        unsigned long& done) {
    return WindowsFileTransfer().Read(path, file, buffer, size, done);
}

bool WriteCounter::Write(const std::string& path, void* file, const char* buffer, unsigned long size,
                         unsigned long& done) {
    // Another spelling of the same file is not counted.
    if (path == path_) {
        ++writes;
    }
    return WindowsFileTransfer().Write(path, file, buffer, size, done);
}

} // namespace zc::testing
