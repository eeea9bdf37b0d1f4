/*
 * Sends the byte moves of whole-file reads and writes to a replaceable FileTransfer:
 * CurrentFileTransfer gives the one set by UseFileTransfer, else a static WindowsTransfer that
 * calls ReadFile and WriteFile.
 */
#include "platform/file_transfer.h"

#include <windows.h>

#include <atomic>

namespace zc {
namespace {

class WindowsTransfer : public FileTransfer {
  public:
    // The path is not used here; a test transfer can use it to choose which file fails.
    bool Read(const std::string&, void* file, char* buffer, unsigned long size,
              unsigned long& done) override {
        DWORD moved = 0;
        const bool ok = ReadFile(file, buffer, size, &moved, nullptr) != 0;
        // done is set even when the call fails.
        done = moved;
        return ok;
    }
    bool Write(const std::string&, void* file, const char* buffer, unsigned long size,
               unsigned long& done) override {
        DWORD moved = 0;
        const bool ok = WriteFile(file, buffer, size, &moved, nullptr) != 0;
        done = moved;
        return ok;
    }
};

// Holds a raw pointer, so a transfer must outlive its use; being atomic, a pointer set on one
// thread is read whole on another.
std::atomic<FileTransfer*> current{nullptr};

} // namespace

FileTransfer& WindowsFileTransfer() {
    static WindowsTransfer transfer;
    return transfer;
}

void UseFileTransfer(FileTransfer* transfer) {
    current = transfer;
}

FileTransfer& CurrentFileTransfer() {
    FileTransfer* transfer = current;
    return transfer != nullptr ? *transfer : WindowsFileTransfer();
}

} // namespace zc
