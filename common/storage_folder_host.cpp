/*
 * Finds which web host a browser's per-site storage folder belongs to, by parsing Firefox and
 * Chromium folder names. Both parsers accept only "http" and "https" origins and pass the host
 * through HostOfCookie, so the results compare the same way as cookie hosts. HostOfStorageAt
 * splits a path into parts and hands the part that follows an "IndexedDB" folder, or a
 * "storage\default" pair, to the matching parser.
 */
#include "common/storage_folder_host.h"

#include "common/folded_names.h"
#include "common/site_name.h"
#include "common/utf8_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zc {
namespace {

// The rest of the name after "http" or "https" and the separator, or nullopt.
std::optional<std::string_view> AfterWebScheme(std::string_view name, std::string_view separator) {
    for (const std::string_view scheme : std::array<std::string_view, 2>{"https", "http"}) {
        if (name.substr(0, scheme.size()) == scheme &&
            name.substr(scheme.size(), separator.size()) == separator) {
            return name.substr(scheme.size() + separator.size());
        }
    }
    return std::nullopt;
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The host as a kept site compares it; nullopt when it is empty.
std::optional<std::string> HostOf(std::string_view host) {
    std::string plain = HostOfCookie(host);
    return plain.empty() ? std::nullopt : std::optional<std::string>(std::move(plain));
}

} // namespace

std::optional<std::string> HostOfFirefoxStorageFolder(std::string_view name) {
    std::optional<std::string_view> rest = AfterWebScheme(name, "+++");
    if (!rest) {
        return std::nullopt;
    }
    // The part after '^' holds attributes such as userContextId, which are not part of the host.
    std::string_view host = rest->substr(0, rest->find('^'));
    // A '+' followed only by digits marks a port: "localhost+8080" becomes "localhost".
    if (const std::size_t port = host.rfind('+');
        port != std::string_view::npos && IsDigits(host.substr(port + 1))) {
        host = host.substr(0, port);
    }
    return HostOf(host);
}

std::optional<std::string> HostOfChromiumStorageFolder(std::string_view name) {
    std::optional<std::string_view> rest = AfterWebScheme(name, "_");
    if (!rest) {
        return std::nullopt;
    }
    // "<host>_<port>" before the first dot after the port: the host may hold dots and "_".
    for (std::size_t port = rest->rfind('_'); port != std::string_view::npos && port > 0;
         port = rest->rfind('_', port - 1)) {
        const std::string_view after = rest->substr(port + 1);
        if (IsDigits(after.substr(0, after.find('.')))) {
            return HostOf(rest->substr(0, port));
        }
    }
    return std::nullopt;
}

std::optional<std::string> HostOfStorageAt(std::u16string_view path) {
    std::vector<std::string> parts;
    // The condition uses <= so that the part after a final backslash, even an empty one, is also
    // pushed.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        parts.push_back(Utf16ToUtf8(path.substr(start, end - start)));
        start = end + 1;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // FoldCase output is compared with upper-case names, so the folder names match in any
        // letter case.
        const std::string parent = FoldCase(parts[i - 1]);
        std::optional<std::string> host;
        if (parent == "INDEXEDDB") {
            host = HostOfChromiumStorageFolder(parts[i]);
        } else if (parent == "DEFAULT" && i >= 2 && FoldCase(parts[i - 2]) == "STORAGE") {
            host = HostOfFirefoxStorageFolder(parts[i]);
        }
        // The first parent folder that yields a host decides the result; a folder that does not
        // parse lets the search go on deeper in the path.
        if (host) {
            return host;
        }
    }
    return std::nullopt;
}

} // namespace zc
