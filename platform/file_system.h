#pragma once
// File and directory operations on GBK paths. Failures are quiet: a missing
// file reads as empty bytes, and the bool results say whether a change happened.
#include <cstdint>
#include <string>
#include <vector>

namespace zc {

// A folder the system names in UTF-16, as the GBK text our stores and rules
// use: its own path when GBK holds every character of it, else its short
// (8.3) path when the volume keeps one; "" when neither can be written in GBK
// (a name in an alphabet GBK lacks on a volume without short names), so that
// no other folder is ever named in its place.
std::string GbkFolderPath(const std::wstring& path);

// The folder of the running executable as GbkFolderPath gives it, without a
// trailing backslash; "" when it cannot be written in GBK.
std::string ProgramDirectory();
// What the programs say, and then stop, when ProgramDirectory() is "".
inline constexpr const char* kProgramFolderUnnamed =
    "程序文件夹的路径中有简体中文编码（GBK）无法表示的字符，程序不能在这里运行。"
    "请把程序文件夹移到路径只含中文、英文字母和数字的位置后再试。";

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
