#pragma once
// The two calls that move bytes between memory and an open file under the
// whole-file reads and writes of file_system.h. The program uses Windows'
// ReadFile and WriteFile; a test puts in its own to make a read or a write
// fail half way, as a locked region, a full disk or a failing drive would.
#include <string>

namespace zc {

class FileTransfer {
  public:
    virtual ~FileTransfer() = default;
    // Moves up to size bytes; done is how many moved; false when the call failed.
    virtual bool Read(const std::string& path, void* file, char* buffer, unsigned long size,
                      unsigned long& done) = 0;
    virtual bool Write(const std::string& path, void* file, const char* buffer, unsigned long size,
                       unsigned long& done) = 0;
};

// Windows' own calls.
FileTransfer& WindowsFileTransfer();
// The transfer used by every later whole-file read and write; nullptr puts
// Windows' own calls back.
void UseFileTransfer(FileTransfer* transfer);
FileTransfer& CurrentFileTransfer();

} // namespace zc
