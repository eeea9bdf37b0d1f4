#pragma once
// The generated tree of small files that the benchmarks clean: folders of
// ten subfolders each, so a walk has depth as well as width.
#include "platform/file_system.h"
#include "platform/gbk.h"

#include <windows.h>

#include <string>

namespace bench {

// A fresh path in the temporary folder, named after the benchmark and this process.
inline std::string TempTreePath(const std::string& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return zc::ToGbk(temp) + "zc-" + name + "-" + std::to_string(GetCurrentProcessId());
}

// A small file written in one go; the atomic replacement the programs use
// for their own files would make building the tree the slowest part.
inline void WriteSmallFile(const std::string& path) {
    const HANDLE file = CreateFileW(zc::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, "small file", 10, &written, nullptr);
        CloseHandle(file);
    }
}

inline void BuildTree(const std::string& root, int folders, int filesPerFolder) {
    zc::CreateOneDirectory(root);
    for (int f = 0; f < folders; ++f) {
        const std::string group = root + "\\g" + std::to_string(f / 10);
        zc::CreateOneDirectory(group);
        const std::string folder = group + "\\f" + std::to_string(f);
        zc::CreateOneDirectory(folder);
        for (int i = 0; i < filesPerFolder; ++i) {
            WriteSmallFile(folder + "\\file" + std::to_string(i) + ".tmp");
        }
    }
}

// Removes the folders of a tree whose files are gone.
inline void RemoveFolders(const std::string& root, int folders) {
    for (int f = 0; f < folders; ++f) {
        zc::RemoveEmptyDirectory(root + "\\g" + std::to_string(f / 10) + "\\f" + std::to_string(f));
        zc::RemoveEmptyDirectory(root + "\\g" + std::to_string(f / 10));
    }
    zc::RemoveEmptyDirectory(root);
}

} // namespace bench
