#pragma once
// File and directory operations on GBK paths. Failures are quiet: a missing
// file reads as empty bytes, and the bool results say whether a change happened.
#include <cstdint>
#include <string>
#include <vector>

namespace zc {

// The folder of the running executable, without a trailing backslash.
std::string ProgramDirectory();

// What a whole-file read found.
enum class ReadOutcome {
    kRead,
    kMissing,
    // The file is there but could not be read whole: locked by another
    // program, shared without read access, or a failing read.
    kFailed,
};
// The whole file into bytes, which stay empty unless the outcome is kRead.
ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes);
// The whole file; empty when it is missing or could not be read.
std::string ReadFileBytes(const std::string& path);
// Writes the bytes into a fresh file in the target's folder and then puts it
// in the target's place in one step, so the target is always either the old
// file or the complete new one; false, with the target untouched, when any
// step fails.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The size in bytes; 0 when the file is missing.
std::uint64_t FileSizeOf(const std::string& path);
// True when Windows takes the two names for one file name: equal but for the
// letter case of any script, as file names and INI section names compare.
bool IsSameFileName(const std::string& a, const std::string& b);
bool IsDirectory(const std::string& path);
bool CreateOneDirectory(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);
bool DeleteOneFile(const std::string& path);
bool CopyOneFile(const std::string& from, const std::string& to);

} // namespace zc
