/*
 * Holds the normalised kept sites in a hash set and answers whether a cookie host equals one of
 * them or lies below one, by looking up each suffix of the host that starts a label.
 */
#include "common/site_matcher.h"

#include "common/site_name.h"

namespace zc {

SiteMatcher::SiteMatcher(const std::vector<std::string>& sites) {
    for (const std::string& site : sites) {
        std::string normal = NormaliseSite(site);
        // Texts that NormaliseSite refuses come back empty and are dropped here.
        if (!normal.empty()) {
            sites_.insert(std::move(normal));
        }
    }
}

bool SiteMatcher::Keeps(std::string_view hostKey) const {
    const std::string host = HostOfCookie(hostKey);
    // The host itself, then each name it lies below: "a.b.c", "b.c", "c".
    for (std::size_t at = 0; at < host.size();) {
        // Suffixes start only after a dot, so "notgoogle.com" is never tested as "google.com".
        if (sites_.count(host.substr(at)) != 0) {
            return true;
        }
        const std::size_t dot = host.find('.', at);
        if (dot == std::string::npos) {
            break;
        }
        at = dot + 1;
    }
    return false;
}

} // namespace zc
