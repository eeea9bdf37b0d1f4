#include "common/site_name.h"

#include <algorithm>
#include <array>

namespace zc {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Upper-case letters fail here, so callers lower-case first; bytes of 0x80 and above pass, which
// lets UTF-8 names through unchanged.
bool IsHostByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
           byte >= 0x80;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

// Second-level names under which registries hand out names of three labels.
constexpr std::array<std::string_view, 34> kTwoLabelSuffixes = {
    "com.cn", "net.cn", "org.cn", "gov.cn", "edu.cn", "ac.cn",  "co.uk",    "org.uk", "ac.uk",
    "gov.uk", "co.jp",  "ne.jp",  "or.jp",  "ac.jp",  "com.au", "net.au",   "org.au", "edu.au",
    "com.hk", "org.hk", "com.tw", "org.tw", "co.kr",  "co.nz",  "com.br",   "com.sg", "co.in",
    "com.mx", "co.za",  "com.tr", "com.ru", "com.my", "com.ph", "github.io"};

bool IsAddress(std::string_view host) {
    // Digits and dots alone, or any colon, count as an IP address, which SiteOfHost returns whole.
    return host.find_first_not_of("0123456789.") == std::string_view::npos ||
           host.find(':') != std::string_view::npos;
}

// Where the last `labels` labels start, or npos when the host has no more.
std::size_t StartOfLastLabels(std::string_view host, int labels) {
    // For "mail.google.com" and 2 labels: the dots are found at 11 and then 4, giving 5
    // ("google.com"). For "google.com" the second search finds no dot on the last round, giving 0;
    // for "com" it fails on the first round, giving npos.
    std::size_t at = host.size();
    for (int i = 0; i < labels; ++i) {
        // A dot at index 0 leaves no label before it, so a host with a leading dot runs out of
        // labels here.
        if (at == 0 || at == std::string_view::npos) {
            return std::string_view::npos;
        }
        at = host.rfind('.', at - 1);
        if (at == std::string_view::npos) {
            return i == labels - 1 ? 0 : std::string_view::npos;
        }
    }
    return at + 1;
}

} // namespace

std::string NormaliseSite(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return "";
    }
    std::string site = LowerCase(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
    if (const std::size_t scheme = site.find("://"); scheme < site.find_first_of("/?#")) {
        site.erase(0, scheme + 3);
    }
    site.erase(std::min(site.find_first_of("/?#"), site.size()));
    // The last '@' ends the user part, so a user name that holds '@' is removed whole.
    if (const std::size_t user = site.rfind('@'); user != std::string::npos) {
        site.erase(0, user + 1);
    }
    if (const std::size_t port = site.find(':'); port != std::string::npos) {
        site.erase(port);
    }
    while (!site.empty() && site.back() == '.') {
        site.pop_back();
    }
    for (bool stripped = true; stripped;) {
        const std::size_t first = site.find_first_not_of("*.");
        site.erase(0, std::min(first, site.size()));
        stripped = StartsWith(site, "www.") && site.find('.', 4) != std::string::npos;
        if (stripped) {
            site.erase(0, 4);
        }
    }
    const bool wellFormed = !site.empty() && std::all_of(site.begin(), site.end(), IsHostByte) &&
                            site.find("..") == std::string::npos;
    return wellFormed ? site : "";
}

std::string HostOfCookie(std::string_view hostKey) {
    std::string host = LowerCase(hostKey);
    // Removes every leading dot, not only the first.
    host.erase(0, std::min(host.find_first_not_of('.'), host.size()));
    while (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    return host;
}

std::string SiteOfHost(std::string_view host) {
    const std::string plain = HostOfCookie(host);
    if (IsAddress(plain)) {
        return plain;
    }
    const std::size_t lastTwo = StartOfLastLabels(plain, 2);
    if (lastTwo == std::string_view::npos) {
        return plain;
    }
    const std::string_view suffix = std::string_view(plain).substr(lastTwo);
    const bool twoLabelSuffix =
        std::find(kTwoLabelSuffixes.begin(), kTwoLabelSuffixes.end(), suffix) != kTwoLabelSuffixes.end();
    if (!twoLabelSuffix) {
        return plain.substr(lastTwo);
    }
    const std::size_t lastThree = StartOfLastLabels(plain, 3);
    return lastThree == std::string_view::npos ? plain : plain.substr(lastThree);
}

} // namespace zc
