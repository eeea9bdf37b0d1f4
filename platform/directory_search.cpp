/*
 * Lists what a search pattern matches by walking the platform's first and next file search,
 * turning each result into a DirectoryEntry with a GBK name, directory and reparse-point flags and
 * a 64-bit size.
 */
#include "platform/directory_search.h"

#include "platform/gbk.h"
#include "platform/system_path.h"

#include <windows.h>

namespace zc {
namespace {

// Owns the find handle of one listing; once the constructor returns, the first result is already
// in data_, so Current() is read before the first Next().
class Search {
  public:
    explicit Search(const std::string& pattern)
        : handle_(FindFirstFileW(ToSystemPath(pattern).c_str(), &data_)) {}
    ~Search() {
        // Only a handle the search opened is closed; a failed search holds INVALID_HANDLE_VALUE,
        // which must not be closed.
        if (Found()) {
            FindClose(handle_);
        }
    }
    // A copy would close the same handle twice.
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    bool Found() const { return handle_ != INVALID_HANDLE_VALUE; }
    const WIN32_FIND_DATAW& Current() const { return data_; }
    bool Next() { return FindNextFileW(handle_, &data_) != 0; }

  private:
    WIN32_FIND_DATAW data_{};
    HANDLE handle_;
};

} // namespace

std::vector<DirectoryEntry> ListMatches(const std::string& pattern) {
    std::vector<DirectoryEntry> entries;
    Search search(pattern);
    if (!search.Found()) {
        return entries;
    }
    do {
        const WIN32_FIND_DATAW& data = search.Current();
        // The size comes in two 32-bit halves; for example, a high half of 1 and a low half of 5
        // give 4294967301 bytes.
        entries.push_back({ToGbk(data.cFileName, wcslen(data.cFileName)), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                           (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow});
    } while (search.Next());
    return entries;
}

} // namespace zc
