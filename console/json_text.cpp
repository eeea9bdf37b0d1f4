/*
 * Builds JSON text by concatenating strings. JsonString quotes and escapes, JsonObject and
 * JsonArray join values that are already JSON with commas, and JsonDocument puts the version and
 * schema members first. Nothing is validated, so callers must pass well-formed values.
 */
#include "console/json_text.h"

#include "platform/gbk.h"
#include "version.h"

#include <cstdio>

namespace zc {

std::string JsonString(std::u16string_view text) {
    std::string json = "\"";
    for (const char16_t c : text) {
        if (c == u'"' || c == u'\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            json += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(c));
            json += escape;
        }
    }
    return json + "\"";
}

std::string JsonString(const std::string& text) {
    return JsonString(ToUtf16(text));
}

std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string json = "{";
    for (const auto& [name, value] : members) {
        // After the opening brace alone the size is 1, so the first member gets no leading comma.
        json += (json.size() > 1 ? "," : "") + JsonString(name) + ":" + value;
    }
    return json + "}";
}

std::string JsonDocument(const std::vector<std::pair<std::string, std::string>>& members) {
    std::vector<std::pair<std::string, std::string>> document = {{"version", JsonString(ZC_VERSION_TEXT)},
                                                                 {"schema", std::to_string(kJsonSchema)}};
    document.insert(document.end(), members.begin(), members.end());
    return JsonObject(document);
}

std::string JsonArray(const std::vector<std::string>& values) {
    std::string json = "[";
    for (const std::string& value : values) {
        json += (json.size() > 1 ? "," : "") + value;
    }
    return json + "]";
}

} // namespace zc
