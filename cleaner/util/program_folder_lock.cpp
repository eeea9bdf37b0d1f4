#include "cleaner/util/program_folder_lock.h"

#include "platform/gbk.h"

#include <windows.h>

#include <cstdint>

namespace zc {
namespace {

// A mutex name for the folder: the same for every spelling of its letter case,
// and short enough for any folder path.
std::wstring MutexNameOf(std::wstring folder) {
    CharUpperBuffW(folder.data(), static_cast<DWORD>(folder.size()));
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const wchar_t c : folder) {
        hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
    }
    return L"Local\\ZephonCleaner-" + std::to_wstring(hash);
}

} // namespace

bool ClaimProgramFolder(const std::string& programDirectory) {
    // Held, never closed: the mutex goes with the process.
    CreateMutexW(nullptr, FALSE, MutexNameOf(ToWide(programDirectory)).c_str());
    return GetLastError() != ERROR_ALREADY_EXISTS;
}

} // namespace zc
