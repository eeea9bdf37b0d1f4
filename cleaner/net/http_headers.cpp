/*
 * Handles the text side of one web request. It completes the request header block with defaults,
 * pulls the status, cookies and redirect target out of a raw response header block, reads
 * Content-Length, and merges cookie lists. Case-insensitive matching lowers bytes with tolower,
 * which leaves every length unchanged, so positions found in a lowered copy also hold in the
 * original text.
 */
#include "cleaner/net/http_headers.h"

#include "common/gbk_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zc {
namespace {

// The method code that BuildRequestHeaders treats as POST.
constexpr int kMethodPost = 1;
constexpr int kDefaultTimeoutMs = 30000;

// Each byte is passed to tolower as unsigned char, because a negative char value, as GBK bytes can
// be, is not allowed as its argument.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    return FindText(Lower(text), Lower(part)) != std::string::npos;
}

// Matches are found in the lowered copy and the text is cut from the original, so the kept parts
// keep their case. For example, "Set-Cookie: a=1" with "set-cookie:" gives " a=1". Each new search
// starts after the previous match.
std::string RemoveIgnoringCase(const std::string& text, const std::string& part) {
    const std::string lowerText = Lower(text);
    const std::string lowerPart = Lower(part);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = FindText(lowerText, lowerPart); at != std::string::npos;
         at = FindText(lowerText, lowerPart, from)) {
        result += text.substr(from, at - from);
        from = at + part.size();
    }
    return result + text.substr(from);
}

// Only spaces are trimmed, not tabs; text made only of spaces becomes empty.
std::string TrimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Returns empty when the separator is missing, so a line without ": " never counts as a Set-Cookie
// line.
std::string TextBefore(const std::string& text, const std::string& separator) {
    const std::size_t at = FindText(text, separator);
    return at == std::string::npos ? "" : text.substr(0, at);
}

std::string JoinItems(const std::vector<std::string>& items) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        joined += (i == 0 ? "" : "; ") + items[i];
    }
    return joined;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The items without repeats, in their first order. Done on the items rather
// than on joined text: an item ending in a lone lead byte would swallow the
// separator after it.
std::vector<std::string> DistinctItems(const std::vector<std::string>& items) {
    // An item is kept only if it has not been kept already, which holds the first occurrence in
    // place.
    std::vector<std::string> kept;
    for (const std::string& item : items) {
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) {
            kept.push_back(item);
        }
    }
    return kept;
}

} // namespace

std::string BuildRequestHeaders(const std::string& extraHeaders, int method, const std::string& cookies) {
    // The caller's lines get a closing CR LF so that each added default starts on its own line.
    std::string block = extraHeaders.empty() ? "" : extraHeaders + "\r\n";
    const auto addUnless = [&block](const char* name, const std::string& line) {
        // The ": " in each name keeps "Accept: " from matching an "Accept-Encoding:" line.
        if (!ContainsIgnoringCase(block, name)) {
            block += line;
        }
    };
    addUnless("User-Agent: ",
              "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n");
    addUnless("Accept: ", "Accept: text/html, application/xhtml+xml, */*\r\n");
    addUnless("Accept-Encoding: ", "Accept-Encoding: gbk, GB2312\r\n");
    addUnless("Accept-Language: ", "Accept-Language: zh-cn\r\n");
    if (method == kMethodPost) {
        // A lowercase content-type is rewritten so that the case-sensitive search below finds it
        // and no second Content-Type line is added.
        if (FindText(block, "content-type:") != std::string::npos) {
            block = ReplaceAllText(block, "content-type", "Content-Type");
        }
        if (FindText(block, "Content-Type:") == std::string::npos) {
            block += "Content-Type: application/x-www-form-urlencoded\r\n";
        }
    }
    addUnless("Cache-Control: ", "Cache-Control: no-cache\r\n");
    if (!cookies.empty()) {
        // A Cookie line is added only when there are cookies and the caller has not already
        // written one.
        addUnless("Cookie: ", "Cookie: " + cookies + "\r\n");
    }
    return block;
}

ResponseHeaderFacts ReadResponseHeaders(const std::string& block) {
    ResponseHeaderFacts facts;
    // The status starts after the first 9 bytes: "HTTP/1.1 200 OK" gives "200 OK". A block of 9
    // bytes or fewer leaves the status empty.
    if (block.size() > 9) {
        const std::size_t end = FindText(block, "\r\n", 9);
        facts.status = block.substr(9, end == std::string::npos ? std::string::npos : end - 9);
    }
    for (const std::string& line : SplitText(block, "\r\n")) {
        // The header name must be exactly "Set-Cookie", in that case, and followed by ": ".
        if (TextBefore(line, ": ") == "Set-Cookie") {
            // When attributes follow, only the text before the first ";" is taken: "Set-Cookie:
            // id=7; Path=/" gives "id=7".
            const std::string cookie = FindText(line, ";") != std::string::npos
                                           ? TextBetween(line, "Set-Cookie:", ";")
                                           : RemoveIgnoringCase(line, "Set-Cookie:");
            facts.newCookies += TrimSpaces(cookie) + "; ";
        }
        // Location is matched without regard to case, and its value is kept exactly as it follows
        // "location: ".
        if (line.size() >= 10 && Lower(line.substr(0, 10)) == "location: ") {
            facts.location = line.substr(10);
            facts.hasLocation = true;
        }
    }
    // Drops the trailing "; " that the last cookie left behind; with no cookies the result is
    // empty.
    facts.newCookies =
        facts.newCookies.size() < 2 ? "" : facts.newCookies.substr(0, facts.newCookies.size() - 2);
    return facts;
}

std::optional<std::uint64_t> ContentLengthOf(const std::string& block) {
    for (const std::string& line : SplitText(block, "\r\n")) {
        const std::size_t colon = line.find(':');
        // The name before the colon is compared after lowering, so "content-length" and
        // "CONTENT-LENGTH" both count.
        if (colon == std::string::npos || Lower(line.substr(0, colon)) != "content-length") {
            continue;
        }
        const std::string value = TrimSpaces(line.substr(colon + 1));
        // Only the first Content-Length line decides, and a bad value gives nothing rather than
        // moving on to a later line. At most 18 digits fit below 2^64, so stoull cannot overflow:
        // "Content-Length: 1024" gives 1024.
        if (value.empty() || value.size() > 18 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        return std::stoull(value);
    }
    return std::nullopt;
}

std::string CookieName(const std::string& item) {
    // An item without "=" is its own name, trimmed.
    return TrimSpaces(item.substr(0, item.find('=')));
}

std::string MergeCookies(const std::string& oldCookies, const std::string& newCookies) {
    // All spaces are removed before splitting, including any inside values.
    const std::vector<std::string> oldItems = SplitText(ReplaceAllText(oldCookies, " ", ""), ";");
    std::vector<std::string> items = SplitText(ReplaceAllText(newCookies, " ", ""), ";");
    std::vector<std::string> newNames;
    for (const std::string& item : items) {
        newNames.push_back(CookieName(item));
    }
    // An old item survives only if no received item has its name. For example, old "a=1; c=5" with
    // received "c=deleted" keeps a=1 and drops the old c.
    for (const std::string& item : oldItems) {
        if (std::find(newNames.begin(), newNames.end(), CookieName(item)) == newNames.end()) {
            items.push_back(item);
        }
    }
    std::vector<std::string> kept;
    for (const std::string& item : items) {
        // Received items ending in "=deleted" are dropped after they have already pushed out the
        // old item of the same name. In the same example the result is "a=1".
        if (!EndsWith(item, "=deleted")) {
            kept.push_back(item);
        }
    }
    return JoinItems(DistinctItems(kept));
}

int TimeoutMilliseconds(int timeoutSeconds) {
    // 10 gives 10000, while 0 or a negative number gives 30000.
    return timeoutSeconds > 0 ? timeoutSeconds * 1000 : kDefaultTimeoutMs;
}

} // namespace zc
