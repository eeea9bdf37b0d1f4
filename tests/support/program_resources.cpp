/*
 * Reads what a program file carries without running it. IconWidths loads the file as data and
 * walks the group icon resource by hand. VersionText loads the version block and queries one
 * string from one fixed string table. Each gives an empty result when a step fails.
 */
#include "tests/support/program_resources.h"

#include "platform/gbk.h"

#include <windows.h>

namespace zc::testing {
namespace {

#pragma pack(push, 2)
// One stored group icon entry. Packing to 2 keeps it at 14 bytes, so the id directly follows the
// size, as it does in the resource.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

} // namespace

std::vector<int> IconWidths(const std::string& exePath) {
    std::vector<int> widths;
    HMODULE program = LoadLibraryExW(ToWide(exePath).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (program == nullptr) {
        return widths;
    }
    HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    const auto* group =
        found != nullptr ? static_cast<const BYTE*>(LockResource(LoadResource(program, found))) : nullptr;
    if (group != nullptr) {
        // The group header is three WORDs with the count third, at offset 4; entries start at
        // offset 6.
        const WORD count = *reinterpret_cast<const WORD*>(group + 4);
        const auto* entries = reinterpret_cast<const IconGroupEntry*>(group + 6);
        for (WORD i = 0; i < count; ++i) {
            // A stored width of 0 means 256.
            widths.push_back(entries[i].width == 0 ? 256 : entries[i].width);
        }
    }
    FreeLibrary(program);
    return widths;
}

std::string VersionText(const std::string& exePath, const std::string& name) {
    const std::wstring path = ToWide(exePath);
    DWORD unused = 0;
    // A size of 0 means no version information or no readable file; it gives an empty block and an
    // empty result.
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path.c_str(), &unused));
    if (block.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data())) {
        return "";
    }
    void* text = nullptr;
    UINT length = 0;
    const std::wstring query = L"\\StringFileInfo\\080404b0\\" + ToWide(name);
    if (!VerQueryValueW(block.data(), query.c_str(), &text, &length) || length == 0) {
        return "";
    }
    // length counts the closing null, which is dropped here; a length of 0 was refused above.
    return ToGbk(std::wstring(static_cast<const wchar_t*>(text), length - 1));
}

} // namespace zc::testing
