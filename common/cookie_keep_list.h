#pragma once
// The cookie keep list as stored: UTF-8 text, one site a line, each as
// NormaliseSite gives it, each once.
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// The sites of a stored list in their order; lines that name no site (blank
// or malformed) are skipped, a byte order mark ignored, a repeated site
// dropped.
std::vector<std::string> ParseCookieKeepList(std::string_view utf8Text);
// One site a line, each line ended by CR LF.
std::string SerialiseCookieKeepList(const std::vector<std::string>& sites);

// Adds the site the text names at the end of the list. False when the text
// names no site or the list has it already; `site` is the normalised site
// (empty when the text names none).
bool AddKeptSite(std::vector<std::string>& sites, std::string_view text, std::string& site);
// Removes the site the text names. False when the list does not have it.
bool RemoveKeptSite(std::vector<std::string>& sites, std::string_view text);

// The sites of every "CookiesToSave=" line of an INI file as other cleaners
// export it: values such as "*google.com*|mail.qq.com", in keys of any case
// (and numbered keys such as "CookiesToSave2"), in any section; the file in
// UTF-8, or UTF-16 with its byte order mark.
std::vector<std::string> ImportCookiesToSave(std::string_view fileBytes);

} // namespace zc
