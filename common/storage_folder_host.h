#pragma once
// The host a browser's per-site storage folder belongs to, so that a kept
// site keeps its storage as it keeps its cookies.
#include <optional>
#include <string>
#include <string_view>

namespace zc {

// Firefox "storage\default" folders: "https+++mail.google.com",
// "http+++localhost+8080", "https+++a.com^userContextId=1" give
// "mail.google.com", "localhost", "a.com". Folders of other schemes
// ("moz-extension+++...", "file++++...") belong to no host.
std::optional<std::string> HostOfFirefoxStorageFolder(std::string_view name);

// Chromium "IndexedDB" entries: "https_mail.google.com_0.indexeddb.leveldb"
// and "http_localhost_8080.indexeddb.blob" give "mail.google.com" and
// "localhost". Entries of other schemes belong to no host.
std::optional<std::string> HostOfChromiumStorageFolder(std::string_view name);

// The host of the storage folder that a path lies in, below a Chromium
// profile's "IndexedDB" or a Firefox profile's "storage\default" (letter case
// aside): "...\IndexedDB\https_a.com_0.indexeddb.leveldb\000003.log" gives "a.com".
std::optional<std::string> HostOfStorageAt(std::u16string_view path);

} // namespace zc
