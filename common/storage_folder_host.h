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

} // namespace zc
