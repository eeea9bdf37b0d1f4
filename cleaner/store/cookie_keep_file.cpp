/*
 * Stores the cookie keep list at its fixed path under the program folder and leaves the line
 * format to the common cookie keep list code. A failed read is flagged, but its bytes are still
 * parsed.
 */
#include "cleaner/store/cookie_keep_file.h"

#include "cleaner/store/store_paths.h"
#include "common/cookie_keep_list.h"
#include "platform/file_system.h"

namespace zc {

std::vector<std::string> ReadCookieKeepFile(const CleanerCore& core, bool& readFailed) {
    std::string bytes;
    readFailed = ReadWholeFile(core.PathOf(paths::kCookieKeepList), bytes) == ReadOutcome::kFailed;
    return ParseCookieKeepList(bytes);
}

bool WriteCookieKeepFile(const CleanerCore& core, const std::vector<std::string>& sites) {
    return WriteFileBytes(core.PathOf(paths::kCookieKeepList), SerialiseCookieKeepList(sites));
}

} // namespace zc
