#pragma once
// Pieces of JSON documents. Every character outside ASCII is written as a
// \u escape, so a document reads the same in GBK, UTF-8 or any other
// ASCII-based encoding its reader assumes.
#include <string>
#include <utility>
#include <vector>

namespace zc {

// The GBK text as a quoted JSON string.
std::string JsonString(const std::string& text);

// {"name":value,...} of values that are JSON already.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& members);

// [value,...] of values that are JSON already.
std::string JsonArray(const std::vector<std::string>& values);

inline std::string JsonBool(bool value) {
    return value ? "true" : "false";
}

} // namespace zc
