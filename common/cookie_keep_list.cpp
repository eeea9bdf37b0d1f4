/*
 * Reads, writes and edits the stored cookie keep list, and imports sites from INI exports. Both
 * readers decode the bytes by their byte order mark, split them into lines and pass each candidate
 * through NormaliseSite and AddIfNew. The result keeps the order of first appearance, with no
 * empty or repeated site. The editing functions normalise in the same way, so a site added or
 * removed matches one that was parsed.
 */
#include "common/cookie_keep_list.h"

#include "common/site_name.h"
#include "common/utf8_text.h"

#include <algorithm>

namespace zc {
namespace {

// Folds ASCII only, so "cookiestosave" and "COOKIESTOSAVE" both match the key.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(a) == lower(b);
           });
}

// Strips blanks, tabs and the CR left by CR LF line ends. Text that is all blanks gives an empty
// view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    return first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Calls each(line) for every line of the text, without its line end.
template <typename Each> void ForEachLine(std::string_view text, Each each) {
    // "a\n\nb" gives "a", "", "b". A final newline adds no empty line after it, and a last line
    // without a newline is still passed.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        each(text.substr(at, end - at));
        at = end + 1;
    }
}

// The text of UTF-16 bytes with their byte order mark, as UTF-8.
std::string Utf8OfUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    // Starts at 2 to skip the byte order mark, and an odd final byte is dropped.
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        // For example, the bytes 41 00 give U+0041 in little-endian order and U+4100 in big-endian
        // order.
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return Utf16ToUtf8(text);
}

std::string Utf8OfFile(std::string_view bytes) {
    // FF FE marks UTF-16 little-endian and FE FF big-endian. Other text is taken as UTF-8, with a
    // leading EF BB BF removed.
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return Utf8OfUtf16(bytes, false);
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        return Utf8OfUtf16(bytes, true);
    }
    return std::string(bytes.substr(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0));
}

void AddIfNew(std::vector<std::string>& sites, std::string site) {
    // The linear search keeps the first place of a repeated site, and empty names are never added.
    if (!site.empty() && std::find(sites.begin(), sites.end(), site) == sites.end()) {
        sites.push_back(std::move(site));
    }
}

} // namespace

std::vector<std::string> ParseCookieKeepList(std::string_view utf8Text) {
    std::vector<std::string> sites;
    ForEachLine(Utf8OfFile(utf8Text), [&](std::string_view line) { AddIfNew(sites, NormaliseSite(line)); });
    return sites;
}

std::string SerialiseCookieKeepList(const std::vector<std::string>& sites) {
    std::string text;
    for (const std::string& site : sites) {
        text += site + "\r\n";
    }
    return text;
}

bool AddKeptSite(std::vector<std::string>& sites, std::string_view text, std::string& site) {
    site = NormaliseSite(text);
    const std::size_t before = sites.size();
    AddIfNew(sites, site);
    // A changed size is the only sign that AddIfNew added the site.
    return sites.size() != before;
}

bool RemoveKeptSite(std::vector<std::string>& sites, std::string_view text) {
    const auto found = std::find(sites.begin(), sites.end(), NormaliseSite(text));
    // An empty normalised name never counts as found.
    if (found == sites.end() || found->empty()) {
        return false;
    }
    sites.erase(found);
    return true;
}

std::vector<std::string> ImportCookiesToSave(std::string_view fileBytes) {
    std::vector<std::string> sites;
    ForEachLine(Utf8OfFile(fileBytes), [&](std::string_view line) {
        line = Trimmed(line);
        const std::size_t equals = line.find('=');
        const std::string_view key = Trimmed(line.substr(0, equals));
        constexpr std::string_view kKey = "CookiesToSave";
        // The key must be "CookiesToSave" in any case, followed only by digits. "CookiesToSave2 =
        // a|b" is read, while "CookiesToSaveX" and lines without '=' are skipped.
        if (equals == std::string_view::npos || !StartsWithIgnoringCase(key, kKey) ||
            key.substr(kKey.size()).find_first_not_of("0123456789") != std::string_view::npos) {
            return;
        }
        std::string_view values = line.substr(equals + 1);
        while (!values.empty()) {
            const std::size_t bar = std::min(values.find('|'), values.size());
            std::string_view value = Trimmed(values.substr(0, bar));
            // Only trailing asterisks are removed here, so "*google.com*" reaches NormaliseSite as
            // "*google.com".
            while (!value.empty() && value.back() == '*') {
                value.remove_suffix(1);
            }
            AddIfNew(sites, NormaliseSite(value));
            // After the last value, bar equals the size, so values becomes empty and the loop
            // ends.
            values = values.substr(std::min(bar + 1, values.size()));
        }
    });
    return sites;
}

} // namespace zc
