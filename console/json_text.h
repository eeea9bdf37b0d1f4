#pragma once
// Pieces of JSON documents. Every character outside ASCII is written as a
// \u escape, so a document reads the same in GBK, UTF-8 or any other
// ASCII-based encoding its reader assumes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

// The GBK text as a quoted JSON string.
std::string JsonString(const std::string& text);
// UTF-16 text (Winapp2 names), every character kept.
std::string JsonString(std::u16string_view text);

// {"name":value,...} of values that are JSON already.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& members);

// What a monitoring script checks before it reads a document: the number
// changes only when a field is removed or its meaning changes, never when a
// field is added.
inline constexpr int kJsonSchema = 1;

// A whole document of zc: {"version":"0.1.0","schema":1,...members}.
std::string JsonDocument(const std::vector<std::pair<std::string, std::string>>& members);

// [value,...] of values that are JSON already.
std::string JsonArray(const std::vector<std::string>& values);

inline std::string JsonBool(bool value) {
    return value ? "true" : "false";
}

} // namespace zc
