#pragma once
// The cookie keep list as stored: Bin\Config\CookieKeep.txt, UTF-8, one site
// a line (common/cookie_keep_list).
#include "cleaner/store/cleaner_core.h"

#include <string>
#include <vector>

namespace zc {

// The kept sites (UTF-8); none when there is no file. readFailed: the file
// is there but could not be read.
std::vector<std::string> ReadCookieKeepFile(const CleanerCore& core, bool& readFailed);
bool WriteCookieKeepFile(const CleanerCore& core, const std::vector<std::string>& sites);

} // namespace zc
