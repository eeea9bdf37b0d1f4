// The site matcher on arbitrary kept sites and hosts: a host is kept exactly
// when it is a kept site or lies below one, whatever its case; a site reads
// the same when read again; the site a host is listed under ends it at a label.
#include "common/site_matcher.h"
#include "common/site_name.h"
#include "common/storage_folder_host.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

} // namespace

// "site|site|...\nhost"
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = std::min(input.find('\n'), input.size());
    const std::string host = input.substr(std::min(newline + 1, input.size()));
    std::vector<std::string> written;
    std::vector<std::string> sites;
    for (std::size_t at = 0; at <= newline;) {
        const std::size_t bar = std::min(input.find('|', at), newline);
        written.push_back(input.substr(at, bar - at));
        const std::string site = zc::NormaliseSite(written.back());
        FUZZ_CHECK(zc::NormaliseSite(site) == site);
        FUZZ_CHECK(site.find_first_of("/:?#@* \t") == std::string::npos);
        if (!site.empty()) {
            sites.push_back(site);
        }
        at = bar + 1;
    }

    const zc::SiteMatcher matcher(written);
    const std::string plain = zc::HostOfCookie(host);
    const bool below = std::any_of(sites.begin(), sites.end(), [&](const std::string& site) {
        return plain == site || EndsWith(plain, "." + site);
    });
    FUZZ_CHECK(matcher.Keeps(host) == below);
    FUZZ_CHECK(matcher.Keeps(Upper(host)) == below);
    FUZZ_CHECK(matcher.Keeps("." + host) == below);
    FUZZ_CHECK(matcher.IsEmpty() == sites.empty());

    const std::string site = zc::SiteOfHost(host);
    FUZZ_CHECK(site == plain || EndsWith(plain, "." + site));

    for (const auto& name : {"https+++" + host, "https_" + host + "_0.indexeddb.leveldb"}) {
        const auto firefox = zc::HostOfFirefoxStorageFolder(name);
        const auto chromium = zc::HostOfChromiumStorageFolder(name);
        FUZZ_CHECK(!firefox || (!firefox->empty() && *firefox == zc::HostOfCookie(*firefox)));
        FUZZ_CHECK(!chromium || (!chromium->empty() && *chromium == zc::HostOfCookie(*chromium)));
    }
    return 0;
}
